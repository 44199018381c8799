// The live board's keyboard: bytes from the terminal into keys, and keys
// into presses of the board's buttons.
#pragma once

#include "sim/front/run/keymap.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sim::front::live {

using front::Action;
using front::Key;

// Keys from the bytes a terminal sends: escape sequences of the arrow keys
// in either cursor mode; unknown sequences and Alt-keys (ESC and the key)
// skipped. A sequence cut at the end of a read waits for the next read.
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
// and a held key as a stream of strokes (auto-repeat) after a delay:
// a first stroke, a pause of RepeatDelayMs at most, then strokes closer
// together than RepeatGapMs, each in a read of its own. So:
// - each tap is one press, however fast the taps come: a stroke close
//   behind the one before is auto-repeat only after such a pause;
// - taps typed faster than the program polls wait in a queue, played one a
//   poll with a released poll between them. At most MaxWaiting wait; a tap
//   beyond them takes the place of the oldest, so that a key acts within
//   about a second (MaxWaiting presses of two polls each ahead of it);
// - a lone stroke waits RepeatGapMs before it is played, so that the first
//   stroke of an auto-repeat is still known as one, and the button of a
//   lone stroke, once pressed, stays held while nothing else waits, for up to
//   RepeatDelayMs, so that a held key holds its button from its first
//   stroke through its auto-repeat: one press, as on the board.
class Taps {
public:
    static constexpr int64_t RepeatGapMs = 90;
    static constexpr int64_t RepeatDelayMs = 800;
    static constexpr size_t MaxWaiting = 4;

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
    struct Strokes {
        int64_t last = -1;       // the latest stroke
        bool after_pause = false; // it came RepeatGapMs..RepeatDelayMs after the one before
        int64_t repeating = -1;  // the latest stroke of its auto-repeat
    };
    bool repeating(int button, int64_t now) const;
    bool due(const Tap& tap, int64_t now) const;

    std::deque<Tap> queue_;
    Strokes strokes_[5];
    int held_ = -1;          // the button held at the latest poll
    bool held_alone_ = false; // its stroke came alone in its read
    int64_t pressed_at_ = 0;  // the poll that pressed it
};

} // namespace sim::front::live
