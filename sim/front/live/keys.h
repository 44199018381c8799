// The live board's keyboard: bytes from the terminal into keys, and keys
// into presses of the board's buttons.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sim::front::live {

enum class Action : uint8_t { Button, Save, Quit };

struct Key {
    Action action;
    uint8_t button = 0; // for Action::Button: 0..4
    bool operator==(const Key&) const = default;
};

// Keys from the bytes a terminal sends: escape sequences of the arrow keys
// in either cursor mode, unknown sequences skipped. A sequence cut at the
// end of a read waits for the next read.
class KeyReader {
public:
    std::vector<Key> feed(std::string_view bytes);
    // A lone ESC is waiting: the Esc key, unless the rest of a sequence
    // follows at once.
    bool escape_pending() const { return pending_ == "\x1b"; }
    // The waiting bytes taken as they stand (a lone ESC as the Esc key).
    std::vector<Key> flush();

private:
    std::string pending_;
};

// Presses from keys. A terminal reports no key releases, only key strokes,
// and a held key as a stream of strokes (auto-repeat) after a delay. So:
// each tap is one press, and taps typed faster than the program polls wait
// in a queue, played one a poll with a released poll between them; strokes
// of one key that come closer together than RepeatGapMs, each in a read of
// its own, are its auto-repeat: they keep the button held and add no press.
// A lone stroke waits RepeatGapMs before it is played, so that the first
// stroke of an auto-repeat is still known as one.
class Taps {
public:
    static constexpr int64_t RepeatGapMs = 90;

    // A button's stroke at time now; alone when it was the only key of its read.
    void stroke(uint8_t button, int64_t now, bool alone);
    // The button to hold at the poll at time now, or -1.
    int poll(int64_t now);

private:
    struct Tap {
        uint8_t button;
        int64_t at;
        bool alone;
    };
    std::deque<Tap> queue_;
    int64_t last_[5] = {-1, -1, -1, -1, -1};     // latest stroke of each button
    int64_t repeating_[5] = {-1, -1, -1, -1, -1}; // latest auto-repeat stroke
    int held_ = -1; // the button held at the latest poll
};

} // namespace sim::front::live
