/*
 * Judges a replay once it has run, from the pin set-up left in the layout's registers, the
 * per-tick counts and backlight changes gathered in Played, and the state of the simulated board.
 * Each check prints what it found whether it holds or not and returns a bool for the caller to
 * combine. check_start and check_dark ask the simulator as it stands, so they belong after the
 * replay and before another sim::reset().
 */
#include "tools/gpio-replay/checks.h"

#include "sim/sim.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace replay {
namespace {

// The name alone decides which rule check_start applies: a pulled-up input for a name that starts
// so, an output for the rest.
bool IsButton(const sim::Line& line) { return std::string(line.name).starts_with("PinButton"); }

} // namespace

// Walks the pins of the block rather than the lines of the board, so that a set-up pin without a
// line shows too. A mismatch does not end the walk, so one run reports the later ones as well.
bool check_start(const Layout& layout)
{
    std::vector<std::string> report;
    bool good = true;
    std::set<uint32_t> allowed = layout.write_registers();
    std::vector<uint8_t> outputs, inputs, others;
    const auto lines = sim::lines();
    for (uint8_t pin = 0; pin < layout.pins(); pin++) {
        const PinSetup setup = layout.setup(pin);
        const sim::Line* line = nullptr;
        for (const sim::Line& l : lines)
            if (l.gpio == pin)
                line = &l;
        bool ok;
        if (!line) {
            ok = setup == PinSetup{Function::Untouched, PullState::Untouched};
        } else {
            // A register shared by several pins is allowed whole: on the bcm2835 layout GPIO 17
            // admits the function word of GPIO 10 to 19. A changed neighbour without a line is
            // then found by its setup, not by the stray list.
            for (uint32_t reg : layout.registers_of(pin))
                allowed.insert(reg);
            // A button needs both function and pull right; the pull of an output is not compared.
            ok = IsButton(*line) ? setup == PinSetup{Function::Input, PullState::Up}
                                 : setup.function == Function::Output;
        }
        // Sorted by what the registers hold, expected or not: an input without pull-up, or a pull
        // on a pin of untouched function, lands in others.
        if (setup.function == Function::Output)
            outputs.push_back(pin);
        else if (setup.function == Function::Input && setup.pull == PullState::Up)
            inputs.push_back(pin);
        else if (setup.function != Function::Untouched || setup.pull != PullState::Untouched)
            others.push_back(pin);
        if (!ok) {
            good = false;
            // Indexed by enumerator value, so both arrays must keep the order of Function and
            // PullState.
            static const char* const functions[] = {"untouched", "input", "output", "another"};
            static const char* const pulls[] = {"untouched", "none", "up", "down"};
            report.push_back("!! GPIO " + std::to_string(pin) + (line ? std::string(" (") + line->name + ")" : "")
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
    report.push_back("   outputs " + list(outputs) + ", pulled-up inputs " + list(inputs) + ", other pins set "
                               + list(others));
    std::string touched, stray;
    for (uint32_t reg : layout.touched()) {
        touched += " " + hex(reg);
        if (!allowed.contains(reg))
            stray += " " + hex(reg);
    }
    report.push_back("   registers stored to:" + touched);
    if (!stray.empty()) {
        good = false;
        report.push_back("!! registers of no line of the board stored to:" + stray);
    }
    for (const std::string& line : report)
        std::printf("%s\n", line.c_str());
    return good;
}

// The ticks whose work the log holds whole: from the first to the one
// before the last sleep.
bool check_cost(const Played& played, const Layout& layout)
{
    // Keeps whole at 1 or more below: the unsigned size() - 2 cannot wrap, and the averages do not
    // divide by zero.
    if (played.ticks.size() < 3) {
        std::printf("!! cost: fewer than two whole ticks in the log\n");
        return false;
    }
    TickCost sum;
    bool ok = true;
    // Entry 0 lies before the first tick and the last entry is cut short by the end of the log: of
    // 5 entries, 1 to 3 count.
    const size_t whole = played.ticks.size() - 2;
    for (size_t t = 1; t <= whole; t++) {
        const TickCost& c = played.ticks[t];
        sum.instructions += c.instructions;
        sum.stores += c.stores;
        sum.pin_stores += c.pin_stores;
        sum.pins_written += c.pins_written;
        sum.loads += c.loads;
        sum.level_loads += c.level_loads;
        // Compared tick by tick, so that a surplus in one tick cannot hide in the averages. 40
        // stores, 40 of them pin writes, but 41 pins written fails. Only the first such tick is
        // printed.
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
    // Integer averages, rounded down: 7 stores over 2 ticks print as 3.
    std::printf("%s cost %s: %zu ticks: stores=%llu pin_stores=%llu pins_written=%llu loads=%llu level_loads=%llu "
                "instructions=%llu a tick\n",
                ok ? "  " : "!!", layout.name(), whole, static_cast<unsigned long long>(sum.stores / whole),
                static_cast<unsigned long long>(sum.pin_stores / whole),
                static_cast<unsigned long long>(sum.pins_written / whole),
                static_cast<unsigned long long>(sum.loads / whole),
                static_cast<unsigned long long>(sum.level_loads / whole),
                static_cast<unsigned long long>(sum.instructions / whole));
    return ok;
}

// The list needs one entry more than the presses, the first being the switch-on: 2 presses need 3
// entries, such as on, off, on. An empty list fails.
bool check_light(const Played& played, int switches)
{
    std::string text;
    for (const auto& [tick, on] : played.backlight)
        text += std::string(text.empty() ? "" : ", ") + (on ? "on" : "off") + " from tick " + std::to_string(tick);
    bool ok = !played.backlight.empty() && played.backlight.front().second &&
              played.backlight.size() == static_cast<size_t>(switches) + 1;
    std::printf("%s backlight: %s (%d presses of the light button)\n", ok ? "  " : "!!", text.c_str(), switches);
    return ok;
}

bool check_dark()
{
    const sim::Controller& chip = sim::lcd();
    std::string text;
    for (uint8_t byte : chip.commands) {
        const sim::Command* command = sim::find_command(byte);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += std::string(text.empty() ? "" : ", ") + hex + " " + (command ? command->name : "no command");
    }
    // A controller fault at any point since the counters began fails this too, even when the
    // display ended dark.
    const bool ok = !chip.display_on && chip.all_on && !sim::backlight() && chip.faults.total() == 0;
    std::printf("%s dark: commands %s; display %s, all pixels %s, backlight %s\n", ok ? "  " : "!!", text.c_str(),
                chip.display_on ? "on" : "off", chip.all_on ? "on" : "from RAM", sim::backlight() ? "on" : "off");
    return ok;
}

} // namespace replay
