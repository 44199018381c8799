// tovanel-sim's start. The options are read before main by a start-up
// function (glibc hands argc and argv to those as well), main gets the
// program's own arguments alone, and the run is steered from the tick hook.
#include "sim/front/captures/capture.h"
#include "sim/front/captures/table.h"
#include "sim/front/cli/steer.h"
#include "sim/front/live/live.h"
#include "sim/front/run/options.h"
#include "sim/sim.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace sim::front {
namespace {

// A usage error: one line naming what is wrong, then "try --help"; status
// 2, before anything runs.
[[noreturn]] void UsageError(const std::string& message)
{
    std::fprintf(stderr, "%s: %s; try --help\n", program_name().c_str(), message.c_str());
    std::exit(2);
}

void ChooseMode(Run& r)
{
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (r.live && !terminal)
        UsageError("--live needs a terminal on standard input and output");
    if (!r.ticks && !r.tour && !r.ends_itself()) {
        if (!terminal)
            UsageError("not on a terminal: give " + virtual_time_runs() + " for a run in virtual time");
        r.live = true;
    }
    if (r.live)
        if (const std::string why = live::terminal_problem(); !why.empty())
            UsageError(why);
    if (!r.record.empty() && !r.live)
        UsageError("--record records the live board; in virtual time give the presses with --press or --script");
    if (r.cells != Cells::Auto && !r.live)
        UsageError("--glass chooses the live board's cells; in virtual time the glass is printed as text (--ascii for '#' and '.')");
}

[[gnu::constructor]] void Start(int argc, char** argv)
{
    Run& r = process_run();
    if (const std::string error = parse(argc, argv, r, capture::options()); !error.empty())
        UsageError(error);
    if (r.help || r.version) {
        // As GNU's tools: "NAME (PACKAGE) VERSION".
        const std::string version = program_name() + " (Tovanel) " TOVANEL_VERSION "\n";
        std::fputs(r.help ? usage(capture::options()).c_str() : version.c_str(), stdout);
        std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
    }
    ChooseMode(r);
    if (const std::string error = capture::start(r); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), error.c_str());
        std::exit(2);
    }
    // From here on the run ends by finish(), or by the program's own exit.
    std::atexit(&finish_at_exit);
    if (r.live)
        live::begin(r);
    // By address: GCC's UBSan on 32-bit ARM takes a function named as a
    // reference for misaligned when its address carries the Thumb bit.
    sim::on_tick(&on_tick);
    sim::on_sleepless(&on_sleepless);
}

} // namespace
} // namespace sim::front

// The program's main gets its own name and its own arguments, those after
// "--", never the virtual board's options: the twin is linked with
// --wrap=main (tovanel_start), so the C library's start calls this first.
// argv is the process's own array, rewritten in place as getopt does.
extern "C" int __real_main(int argc, char** argv, char** envp);
extern "C" int __wrap_main(int argc, char** argv, char** envp)
{
    if (argc < 1)
        return __real_main(argc, argv, envp);
    const int first = sim::front::process_run().program_arguments;
    int kept = 1;
    for (int i = first > 0 ? first : argc; i < argc; i++)
        argv[kept++] = argv[i];
    argv[kept] = nullptr;
    return __real_main(kept, argv, envp);
}
