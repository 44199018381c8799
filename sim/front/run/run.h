// One run of tovanel-sim: what the command line asked for, the steering of
// the program's ticks, and the hooks that parts of the front end hang on
// its end.
#pragma once

#include "sim/front/captures/glass.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim::front {

// Far beyond any run; int64_t, since long is 32 bits on 32-bit ARM.
constexpr int64_t MaxTicks = int64_t{1} << 40;

struct Press {
    uint8_t button; // of the board, 0..4 (sim::ButtonNames)
    int64_t tick; // held during the poll of this tick (1 = the first tick)
    bool operator==(const Press&) const = default;
};

// How the live board draws the glass: two pixels a cell (half blocks) or
// eight (braille); Auto takes the larger that fits.
enum class Cells { Auto, Half, Braille };

struct Run {
    // What runs: --ticks, --tour, the live board, or a run that a capture
    // ends by itself (--shots).
    std::optional<int64_t> ticks;
    bool tour = false;
    bool live = false;      // chosen by --live or by a terminal on both ends
    bool ends_itself = false; // set by an option whose run needs no terminal
    TextStyle style = TextStyle::Blocks;
    Cells cells = Cells::Auto;
    int scale = 4;          // of the live board's pictures, as --scale sets it
    std::string record;     // live presses written here, as --script reads them
    std::vector<Press> presses;

    // Called in order by finish(), before the captures finish and the
    // process exits.
    std::vector<std::function<void()>> at_end;

    int64_t tick = 0; // ticks begun so far
};

Run& run();

// Steers the program: installed as the virtual board's tick hook.
void on_tick(uint64_t tick, uint32_t ms);

// Ends the run: the at_end hooks, the captures finished (pictures written,
// faults counted), then exit with status, or with the captures' status
// when it is worse (1 when standard output or a picture could not be
// written, 3 for faults under --strict). With a signal, the process then
// ends by that signal, so that its parent sees why.
[[noreturn]] void finish(int status, int signal = 0);

// Ends the run with status 1 when standard output took a write error.
void check_stdout();

} // namespace sim::front
