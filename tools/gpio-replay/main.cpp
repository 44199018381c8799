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
#include "sim/front/captures/glass.h"
#include "sim/sim.h"
#include "tools/gpio-replay/layout.h"
#include "tools/gpio-replay/log.h"

#include <bcm2835.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using replay::Function;
using replay::Kind;
using replay::PullState;

struct TickCost {
    uint64_t stores = 0, pin_stores = 0, pins_written = 0, loads = 0, level_loads = 0, instructions = 0;
};

struct Replay {
    std::set<int64_t> glass_after;
    bool check_start = false;
    std::vector<std::pair<int64_t, bool>> backlight; // (tick, on) at each change
    std::vector<std::string> presses;                // BUTTON@TICK
    std::vector<std::string> start_report;
    bool start_ok = true;
    std::vector<TickCost> ticks; // [t] the work after tick t's sleep; [0] the start
    replay::Layout* layout = nullptr;
};

Replay Run;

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

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%05x", value);
    return text;
}

bool IsButton(const sim::Line& line) { return std::string(line.name).starts_with("PinButton"); }

// The set-up the registers hold.
void CheckStart()
{
    const replay::Layout& layout = *Run.layout;
    std::set<uint32_t> allowed = layout.write_registers();
    std::vector<uint8_t> outputs, inputs, others;
    const auto lines = sim::lines();
    for (uint8_t pin = 0; pin < layout.pins(); pin++) {
        const replay::PinSetup setup = layout.setup(pin);
        const sim::Line* line = nullptr;
        for (const sim::Line& l : lines)
            if (l.gpio == pin)
                line = &l;
        bool ok;
        if (!line) {
            ok = setup == replay::PinSetup{Function::Untouched, PullState::Untouched};
        } else {
            for (uint32_t reg : layout.registers_of(pin))
                allowed.insert(reg);
            ok = IsButton(*line) ? setup == replay::PinSetup{Function::Input, PullState::Up}
                                 : setup.function == Function::Output;
        }
        if (setup.function == Function::Output)
            outputs.push_back(pin);
        else if (setup.function == Function::Input && setup.pull == PullState::Up)
            inputs.push_back(pin);
        else if (setup.function != Function::Untouched || setup.pull != PullState::Untouched)
            others.push_back(pin);
        if (!ok) {
            Run.start_ok = false;
            static const char* const functions[] = {"untouched", "input", "output", "another"};
            static const char* const pulls[] = {"untouched", "none", "up", "down"};
            Run.start_report.push_back("!! GPIO " + std::to_string(pin) + (line ? std::string(" (") + line->name + ")" : "")
                                       + ": function " + functions[static_cast<int>(setup.function)] + ", pull "
                                       + pulls[static_cast<int>(setup.pull)]);
        }
    }
    const auto list = [](const std::vector<uint8_t>& pins) {
        std::string text;
        for (uint8_t pin : pins)
            text += (text.empty() ? "" : " ") + std::to_string(pin);
        return "[" + text + "]";
    };
    Run.start_report.push_back("   outputs " + list(outputs) + ", pulled-up inputs " + list(inputs) + ", other pins set "
                               + list(others));
    std::string touched, stray;
    for (uint32_t reg : layout.touched()) {
        touched += " " + Hex(reg);
        if (!allowed.contains(reg))
            stray += " " + Hex(reg);
    }
    Run.start_report.push_back("   registers stored to:" + touched);
    if (!stray.empty()) {
        Run.start_ok = false;
        Run.start_report.push_back("!! registers of no line of the board stored to:" + stray);
    }
}

void OnTick(uint64_t tick, uint32_t)
{
    const int64_t t = static_cast<int64_t>(tick);
    Run.ticks.resize(tick + 1);
    if (Run.glass_after.contains(t - 1)) {
        std::printf("== glass after %lld ticks ==\n%s", static_cast<long long>(t - 1),
                    sim::front::glass_text(sim::front::TextStyle::Ascii).c_str());
    }
    if (Run.backlight.empty() || Run.backlight.back().second != sim::backlight())
        Run.backlight.push_back({t, sim::backlight()});
}

// A write of the plugin to the level register: the buttons whose bits fell
// are held during the tick begun, those whose bits rose are let go.
void Press(uint32_t before, uint32_t after)
{
    for (int button = 0; button < sim::ButtonCount; button++) {
        const uint8_t line = sim::button_line(button);
        const bool was = before >> line & 1, is = after >> line & 1;
        if (was == is)
            continue;
        sim::hold(line, !is);
        if (!is)
            Run.presses.push_back(std::string(sim::ButtonNames[button]) + "@" + std::to_string(sim::ticks()));
    }
}

void Play(const std::vector<replay::Record>& records, uint32_t level)
{
    replay::Layout& layout = *Run.layout;
    Run.ticks.resize(1);
    for (const replay::Record& r : records) {
        TickCost& cost = Run.ticks.back();
        switch (r.kind) {
        case Kind::Store:
            cost.stores++;
            if (layout.pin_write(r.offset)) {
                cost.pin_stores++;
                cost.pins_written += static_cast<uint64_t>(std::popcount(r.word));
            }
            layout.store(r.offset, r.word);
            break;
        case Kind::Load:
            cost.loads++;
            cost.level_loads += r.offset == layout.level_register();
            break;
        case Kind::Sleep:
            // The instructions since the sleep before: the work of the tick
            // that this sleep ends.
            cost.instructions = r.word;
            bcm2835_delay(0);
            break;
        case Kind::Level:
            if (r.offset == layout.level_register())
                Press(level, r.word);
            level = r.word;
            break;
        }
    }
}

// The ticks whose work the log holds whole: from the first to the one
// before the last sleep.
bool ReportCost()
{
    if (Run.ticks.size() < 3) {
        std::printf("!! cost: fewer than two whole ticks in the log\n");
        return false;
    }
    TickCost sum;
    bool ok = true;
    const size_t whole = Run.ticks.size() - 2;
    for (size_t t = 1; t <= whole; t++) {
        const TickCost& c = Run.ticks[t];
        sum.instructions += c.instructions;
        sum.stores += c.stores;
        sum.pin_stores += c.pin_stores;
        sum.pins_written += c.pins_written;
        sum.loads += c.loads;
        sum.level_loads += c.level_loads;
        if (c.stores != c.pin_stores || c.pins_written != c.pin_stores || c.loads != c.level_loads) {
            if (ok)
                std::printf("!! tick %zu: %llu stores, %llu of them pin writes of %llu pins; %llu loads, %llu of the "
                            "level register\n",
                            t, static_cast<unsigned long long>(c.stores), static_cast<unsigned long long>(c.pin_stores),
                            static_cast<unsigned long long>(c.pins_written), static_cast<unsigned long long>(c.loads),
                            static_cast<unsigned long long>(c.level_loads));
            ok = false;
        }
    }
    std::printf("%s cost %s: %zu ticks: stores=%llu pin_stores=%llu pins_written=%llu loads=%llu level_loads=%llu "
                "instructions=%llu a tick\n",
                ok ? "  " : "!!", Run.layout->name(), whole, static_cast<unsigned long long>(sum.stores / whole),
                static_cast<unsigned long long>(sum.pin_stores / whole),
                static_cast<unsigned long long>(sum.pins_written / whole),
                static_cast<unsigned long long>(sum.loads / whole),
                static_cast<unsigned long long>(sum.level_loads / whole),
                static_cast<unsigned long long>(sum.instructions / whole));
    return ok;
}

bool ReportLight(int switches)
{
    std::string text;
    for (const auto& [tick, on] : Run.backlight)
        text += std::string(text.empty() ? "" : ", ") + (on ? "on" : "off") + " from tick " + std::to_string(tick);
    bool ok = !Run.backlight.empty() && Run.backlight.front().second &&
              Run.backlight.size() == static_cast<size_t>(switches) + 1;
    std::printf("%s backlight: %s (%d presses of the light button)\n", ok ? "  " : "!!", text.c_str(), switches);
    return ok;
}

bool ReportDark()
{
    const sim::Controller& chip = sim::lcd();
    std::string text;
    for (uint8_t byte : chip.commands) {
        const sim::Command* command = sim::find_command(byte);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += std::string(text.empty() ? "" : ", ") + hex + " " + (command ? command->name : "no command");
    }
    const bool ok = !chip.display_on && chip.all_on && !sim::backlight() && chip.faults.total() == 0;
    std::printf("%s dark: commands %s; display %s, all pixels %s, backlight %s\n", ok ? "  " : "!!", text.c_str(),
                chip.display_on ? "on" : "off", chip.all_on ? "on" : "from RAM", sim::backlight() ? "on" : "off");
    return ok;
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
    std::string arguments = "level=" + Hex(layout->level_register());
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
    Run.layout = layout.get();
    Wire(argv[3]);
    std::vector<uint32_t> block;
    std::vector<replay::Record> records;
    std::string error;
    if (!replay::read_block(argv[4], block, error) || !replay::read_log(argv[5], records, error))
        Fail(error);
    std::string script;
    int light = -1;
    bool dark = false, cost = false;
    for (int i = 6; i < argc; i++) {
        const std::string option = argv[i];
        if (option == "--glass-after" && i + 1 < argc)
            Run.glass_after.insert(std::atoll(argv[++i]));
        else if (option == "--script" && i + 1 < argc)
            script = argv[++i];
        else if (option == "--light" && i + 1 < argc)
            light = std::atoi(argv[++i]);
        else if (option == "--start")
            Run.check_start = true;
        else if (option == "--dark")
            dark = true;
        else if (option == "--cost")
            cost = true;
        else
            Usage();
    }
    sim::on_tick(OnTick);
    layout->start(block);
    Play(records, block.size() > layout->level_register() / 4 ? block[layout->level_register() / 4] : 0);

    bool ok = true;
    if (Run.check_start) {
        CheckStart();
        for (const std::string& line : Run.start_report)
            std::printf("%s\n", line.c_str());
        ok &= Run.start_ok;
    }
    if (!script.empty()) {
        std::ofstream out(script);
        for (const std::string& press : Run.presses)
            out << press << "\n";
        if (!out.flush())
            Fail(script + ": cannot write it");
    }
    if (light >= 0)
        ok &= ReportLight(light);
    if (dark)
        ok &= ReportDark();
    if (cost)
        ok &= ReportCost();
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
