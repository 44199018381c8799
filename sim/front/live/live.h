// The live board: tovanel-sim in real time in a terminal, the glass drawn
// each tick, the keyboard as the board's buttons, and the program's own
// standard output in a pane below the glass.
#pragma once

#include "sim/front/run/run.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim::front::live {

// Why the terminal cannot take the live board (no terminfo entry for TERM,
// no cursor addressing), or empty. Reads the terminal's abilities for it.
std::string terminal_problem();

// At start-up, before the program prints: its standard output goes to a
// pipe that the board drains into the pane; the terminal keeps its own
// descriptor for the board.
void begin(Run& run);

struct Step {
    int button = -1;              // to hold at the poll after the sleep, or -1
    std::optional<Ending> ending; // the run is to end: q, a signal, the terminal gone
};

// At the start of tick t's sleep of ms milliseconds: draws the board and
// waits out the sleep in real time taking keys.
Step tick(Run& run, int64_t t, uint32_t ms);

// At the end of the run, before any message: the record closed, the
// terminal given back and what the program wrote last shown on it. 0, or
// 1 when the record could not be written, which it then says.
int end(const Run& run);

} // namespace sim::front::live
