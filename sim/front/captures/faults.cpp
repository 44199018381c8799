// The protocol faults and pin misuses of a run, counted for a person.
#include "sim/front/captures/faults.h"
#include "sim/front/run/options.h"

#include <initializer_list>
#include <string>

namespace sim::front {
namespace {

// Turns the two sets of fault counters into text, at most one line for each set, and into an exit
// status. Line() sums the counts it is given and names the ones that are not zero, so a set
// without faults adds nothing to the report. The status is worked out from the counters
// themselves, not from the text.
struct Count {
    uint32_t n;
    const char* one;
    const char* many;
};

// Only the words of the heading are used, its n is not read: the number printed is the sum. A
// single bad page gives "1 protocol fault (1 page address above 8)".
std::string Line(const Count& heading, std::initializer_list<Count> counts)
{
    uint32_t total = 0;
    std::string parts;
    for (const Count& c : counts) {
        if (c.n == 0)
            continue;
        total += c.n;
        parts += (parts.empty() ? "" : ", ") + std::to_string(c.n) + " " + (c.n == 1 ? c.one : c.many);
    }
    if (total == 0)
        return "";
    return program_name() + ": " + std::to_string(total) + " " + (total == 1 ? heading.one : heading.many) + " (" + parts
           + ")\n";
}

} // namespace

std::string fault_report(const Faults& lcd, const PinFaults& pins)
{
    // A counter without a row here is missing from the total as well.
    return Line({0, "protocol fault", "protocol faults"},
                {{lcd.short_bytes, "short byte", "short bytes"},
                 {lcd.deselected_bits, "clock edge while deselected", "clock edges while deselected"},
                 {lcd.unknown_commands, "unknown command", "unknown commands"},
                 {lcd.column_overflow, "data byte past column 131", "data bytes past column 131"},
                 {lcd.bad_page, "page address above 8", "page addresses above 8"}})
           + Line({0, "pin misuse", "pin misuses"},
                  {{pins.before_init, "pin call before bcm2835_init", "pin calls before bcm2835_init"},
                   {pins.not_output, "set or clear of a pin not an output", "sets or clears of pins not outputs"},
                   {pins.bad_pin, "call on a GPIO above 53", "calls on GPIOs above 53"}});
}

int fault_status(bool strict, const Faults& lcd, const PinFaults& pins)
{
    return strict && (lcd.total() != 0 || pins != PinFaults{}) ? 3 : 0;
}

} // namespace sim::front
