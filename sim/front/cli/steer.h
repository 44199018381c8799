// tovanel-sim's run: the one run of the process, steered from the virtual
// board's tick hook in virtual time (--ticks, --tour, --shots) or on the
// live board, and its one end.
#pragma once

#include "sim/front/run/run.h"

#include <cstdint>

namespace sim::front {

// The run of this process, as its command line set it.
Run& process_run();

// Steers the program: installed as the virtual board's tick hook.
void on_tick(uint64_t tick, uint32_t ms);

// Ends the run of a program that draws without sleeping, which no tick
// would ever reach, with the reason and status 2: installed as the virtual
// board's sleepless hook.
[[noreturn]] void on_sleepless();

// Ends the run, once, whichever way it ends: the live board given back,
// the captures finished (pictures written, faults counted), standard output
// flushed; then exit with status, or with the captures' status when it is
// worse (1 when standard output or a picture could not be written, 3 for
// faults under --strict). With a signal, the process then ends by that
// signal, so that its parent sees why.
[[noreturn]] void finish(Ending ending);

// The same end when the program ends by itself (its main returns or calls
// exit): installed with atexit before the program starts. A bad outcome of
// the captures overrides the program's status.
void finish_at_exit();

// Ends the run with status 1 when standard output took a write error.
void check_stdout();

} // namespace sim::front
