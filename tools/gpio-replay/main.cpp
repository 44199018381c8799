// The log of what a Pi program did to its GPIO block under qemu
// (tests/pi/stores.c) played on the virtual board: its stores become the
// pin timeline of the board's lines, which the virtual board's own
// controller decodes into display RAM.
//
//   tovanel-gpio-replay make LAYOUT FILE
//       a fresh block: functions and pads in a state the program never
//       leaves them in, every input high
//   tovanel-gpio-replay holds LAYOUT REVISION BUTTON@SLEEP...
//       the plugin's arguments that press BUTTON (a name of the virtual
//       board's) during the program's sleep number SLEEP, on a board of that
//       Revision code
//   tovanel-gpio-replay replay LAYOUT REVISION BLOCK LOG [CHECK...]
//       plays LOG, the program having started on the block file BLOCK
//       --glass-after T   prints the glass once T ticks have passed, as
//                         tovanel-sim --ticks T --ascii does
//       --script FILE     writes the presses met, as tovanel-sim --script reads them
//       --start           checks the set-up that the log leaves (the start's:
//                         --cost checks that the ticks store nothing else): the
//                         board's outputs, its buttons as pulled-up inputs,
//                         nothing else
//       --light N         checks the backlight: on, then switched N times
//       --dark            checks the end: display off, all pixels on, backlight off
//       --cost            checks the ticks: every store a pin write of one pin,
//                         every load the level register; prints what a tick costs
// A tick is the virtual board's: a sleep of the program outside the
// controller's reset. Ends with status 1 when a check fails.
#include "sim/sim.h"
#include "tools/gpio-replay/checks.h"
#include "tools/gpio-replay/layout.h"
#include "tools/gpio-replay/log.h"
#include "tools/gpio-replay/play.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Usage()
{
    std::fprintf(stderr,
                 "usage: tovanel-gpio-replay make %s FILE\n"
                 "       tovanel-gpio-replay holds %s REVISION BUTTON@SLEEP...\n"
                 "       tovanel-gpio-replay replay %s REVISION BLOCK LOG [--glass-after T]... [--script FILE]\n"
                 "                                  [--start] [--light N] [--dark] [--cost]\n",
                 replay::layout_names(), replay::layout_names(), replay::layout_names());
    std::exit(2);
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "tovanel-gpio-replay: %s\n", what.c_str());
    std::exit(1);
}

std::unique_ptr<replay::Layout> LayoutOf(const char* name)
{
    auto layout = replay::layout_named(name);
    if (!layout)
        Usage();
    return layout;
}

// The virtual board wired as a board of that Revision code.
void Wire(const std::string& revision)
{
    sim::reset();
    sim::set_file(sim::CpuinfoPath, sim::cpuinfo(revision));
}

int Holds(int argc, char** argv)
{
    const auto layout = LayoutOf(argv[2]);
    Wire(argv[3]);
    std::string arguments = "level=" + replay::hex(layout->level_register());
    for (int i = 4; i < argc; i++) {
        const std::string press = argv[i];
        const size_t at = press.find('@');
        const auto button = sim::button_named(press.substr(0, at));
        if (at == std::string::npos || !button)
            Usage();
        arguments += ",hold=" + std::to_string(sim::button_line(*button)) + press.substr(at);
    }
    std::printf("%s\n", arguments.c_str());
    return 0;
}

int ReplayLog(int argc, char** argv)
{
    const auto layout = LayoutOf(argv[2]);
    Wire(argv[3]);
    std::vector<uint32_t> block;
    std::vector<replay::Record> records;
    std::string error;
    if (!replay::read_block(argv[4], block, error) || !replay::read_log(argv[5], records, error))
        Fail(error);
    std::set<int64_t> glass_after;
    std::string script;
    int light = -1;
    bool start = false, dark = false, cost = false;
    for (int i = 6; i < argc; i++) {
        const std::string option = argv[i];
        if (option == "--glass-after" && i + 1 < argc)
            glass_after.insert(std::atoll(argv[++i]));
        else if (option == "--script" && i + 1 < argc)
            script = argv[++i];
        else if (option == "--light" && i + 1 < argc)
            light = std::atoi(argv[++i]);
        else if (option == "--start")
            start = true;
        else if (option == "--dark")
            dark = true;
        else if (option == "--cost")
            cost = true;
        else
            Usage();
    }
    const replay::Played played = replay::play(*layout, block, records, glass_after);

    bool ok = true;
    if (start)
        ok &= replay::check_start(*layout);
    if (!script.empty()) {
        std::ofstream out(script);
        for (const std::string& press : played.presses)
            out << press << "\n";
        if (!out.flush())
            Fail(script + ": cannot write it");
    }
    if (light >= 0)
        ok &= replay::check_light(played, light);
    if (dark)
        ok &= replay::check_dark();
    if (cost)
        ok &= replay::check_cost(played, *layout);
    const sim::PinFaults faults = sim::pin_faults();
    if (faults.not_output || faults.bad_pin || sim::lcd().faults.total()) {
        std::printf("!! the virtual board saw %u writes of pins that are no outputs and %u controller faults\n",
                    static_cast<unsigned>(faults.not_output), static_cast<unsigned>(sim::lcd().faults.total()));
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "make" && argc == 4) {
        std::string error;
        if (!replay::write_block(argv[3], LayoutOf(argv[2])->fresh_block(), error))
            Fail(error);
        return 0;
    }
    if (verb == "holds" && argc >= 4)
        return Holds(argc, argv);
    if (verb == "replay" && argc >= 6)
        return ReplayLog(argc, argv);
    Usage();
}
