// tovanel-sim's start. The program itself takes no arguments, so the options
// are read before main by a start-up function (glibc hands argc and argv to
// those as well), and the run is steered from the delay hook.
#include "sim/front/captures/capture.h"
#include "sim/front/live/live.h"
#include "sim/front/run/options.h"
#include "sim/front/run/run.h"
#include "sim/sim.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace sim::front {
namespace {

void ChooseMode(Run& r)
{
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (r.live && !terminal)
        usage_error("--live needs a terminal on standard input and output");
    if (!r.ticks && !r.tour && !r.ends_itself) {
        if (!terminal)
            usage_error("not on a terminal: give --ticks N, --tour or --shots DIR for a run in virtual time");
        r.live = true;
    }
    if (r.live)
        if (const std::string why = live::unable(); !why.empty())
            usage_error(why);
    if (!r.record.empty() && !r.live)
        usage_error("--record records the live board; in virtual time give the presses with --press or --script");
}

[[gnu::constructor]] void Start(int argc, char** argv)
{
    Run& r = run();
    parse(argc, argv, r);
    ChooseMode(r);
    if (const std::string error = capture::start(); !error.empty()) {
        std::fprintf(stderr, "tovanel-sim: %s\n", error.c_str());
        std::exit(2);
    }
    if (r.live)
        live::begin(r);
    // By address: GCC's UBSan on 32-bit ARM takes a function named as a
    // reference for misaligned when its address carries the Thumb bit.
    sim::on_tick(&on_tick);
}

} // namespace
} // namespace sim::front
