// What tovanel-sim records of a run: the captures of the table
// (table.h) that the run's options ask for, and the faults (--strict). The
// run calls start() before the program, tick() at every tick and finish()
// at its end.
#pragma once

#include "sim/front/run/run.h"

#include <cstdint>
#include <string>

namespace sim::front::capture {

// Before the program runs: creates the output files of run.captures, at
// run.scale. Empty, or a message naming the file that cannot be written.
std::string start(const Run& run);

// At the start of tick t's sleep (t = 1 the first) of ms milliseconds:
// each capture's tick (the film's frame, --shots' picture and its press of
// "next" into run). True when the captures end the run here: a capture
// ends it (--shots has taken its last picture), standard output is gone,
// or SIGINT, SIGTERM or SIGHUP came (caught from start() on), and the
// files are to be finished.
bool tick(Run& run, int64_t t, uint32_t ms);

// Writes the pictures, closes the dumps, reports faults on stderr and
// returns the exit status: 0, 1 when a file could not be written, 3 under
// --strict when the run had faults. Runs once, and only after start();
// later calls return 0. When standard output was lost it does not return
// but ends with SIGPIPE; when a signal ended the run, with that signal.
int finish();

} // namespace sim::front::capture
