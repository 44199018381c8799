// One run of the program on the virtual board, as every front end has it:
// tovanel-sim on the command line and the page in a browser. What was asked
// for (the options, the page's address), the presses by tick, the end.
// The ticks themselves are the virtual board's (sim::on_tick).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim::front {

// Far beyond any run; int64_t, since long is 32 bits on 32-bit ARM.
constexpr int64_t MaxTicks = int64_t{1} << 40;

// The size of a panel pixel in pictures (--scale).
constexpr int MinScale = 1;
constexpr int MaxScale = 16;
constexpr int DefaultScale = 4;

struct Press {
    uint8_t button; // of the board, 0..4 (sim::ButtonNames)
    int64_t tick;   // held during the poll of this tick (1 = the first tick)
    bool operator==(const Press&) const = default;
};

// A shot step of a script, "shot@40 menu.png": the glass as a PNG as it
// stands after tick (as --ticks TICK --png FILE would leave it).
struct ShotStep {
    int64_t tick;
    std::string path;
    bool operator==(const ShotStep&) const = default;
};

enum class TextStyle { Blocks, Ascii };

// How the live board draws the glass: two pixels a cell (half blocks) or
// eight (braille); Auto takes the larger that fits.
enum class Cells { Auto, Half, Braille };

// What is recorded of a run: pictures, films, the wire, the faults.
struct CaptureFiles {
    // The path of each capture of tovanel-sim's that the run asks for, by
    // the option of its row (sim/front/captures/table.cpp): "--png" -> FILE.
    std::map<std::string, std::string, std::less<>> paths;
    std::vector<ShotStep> shot_steps; // of --script, the table's row without a path
    bool steered = false; // a capture presses the buttons and ends the run (--shots)
    bool strict = false;  // faults end the run with status 3
};

// How a run ends: the exit status, and the signal that ended it (0: none),
// which the process then dies of, so that its parent sees why.
struct Ending {
    int status = 0;
    int signal = 0;
};

struct Run {
    // What runs: --ticks, --tour, the live board, or a run that a capture
    // steers and ends by itself (--shots).
    std::optional<int64_t> ticks;
    bool tour = false;
    bool live = false; // chosen by --live or by a terminal on both ends
    bool help = false;    // --help: nothing runs
    bool version = false; // --version: nothing runs
    std::optional<int64_t> script_ticks; // the ticks a record (--script) ran for
    TextStyle style = TextStyle::Blocks;
    Cells cells = Cells::Auto;
    int scale = DefaultScale; // of every picture, --shots and the live board's own
    std::string record;       // live presses written here, as --script reads them
    std::vector<std::string> scripts; // the files of --script, which no shot step may name
    CaptureFiles captures;
    std::vector<Press> presses; // --press, --script, the page's script, the tour's and the shots' own

    // The page's: as fast as the browser runs, and paused at the start.
    bool fast = false;
    bool paused = false;

    int64_t tick = 0; // ticks begun so far

    // The command line's words after "--", from this index of argv on: the
    // program's own arguments, which its main gets alone. 0: no "--".
    int program_arguments = 0;

    bool ends_itself() const { return captures.steered; }
};

// Tick t is the first after the run's last one (--ticks N: tick N + 1):
// tovanel-sim prints the glass and ends there, the page pauses.
bool after_last_tick(const Run& run, int64_t t);

// Why a run of a program that draws without ever sleeping ends
// (sim::on_sleepless), in the words of every front end: "the program drew
// 10000 pictures without sleeping once; ...: give its loop a sleep".
std::string sleepless_reason();

// At the start of tick t's sleep: the buttons of the run's presses of tick
// t held for the poll after the sleep, and the button tapped (-1: none);
// every other button released.
void hold_buttons(const Run& run, int64_t t, int tapped);

} // namespace sim::front
