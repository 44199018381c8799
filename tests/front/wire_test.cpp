// The bus log's names of the bytes the controller took, and the fault
// report.
#include "sim/front/captures/faults.h"
#include "sim/front/captures/table.h"
#include "sim/wire.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A byte to send and the log line expected for it; data is false for a command byte. Keeping both
// in one row lets LogOf send the list while LinesOf takes the expected log from it, so the two
// stay in step.
struct Byte {
    bool data;
    uint8_t value;
    const char* line;
};

// --bus-log's row of the captures' table.
const sim::front::capture::Capture* BusLogRow()
{
    const auto rows = sim::front::capture::table();
    // The null test has to come first, as making a string_view from a null pointer is undefined.
    // Comparing through the view compares the text, not the addresses.
    const auto row = std::ranges::find_if(rows, [](const auto& r) { return r.option && r.option == std::string_view("--bus-log"); });
    return row == rows.end() ? nullptr : &*row;
}

// The log of a run that sends these bytes, from power-on, as its lines; the
// reset line pulsed before the bytes of reset_at on.
std::vector<std::string> LogOf(const std::vector<Byte>& bytes, size_t reset_at = SIZE_MAX)
{
    const test::TempDir dir;
    const std::string path = dir / "bus.log";
    const auto* bus_log = BusLogRow();
    // gtest's ASSERT macros need a function that returns void, so a missing row is recorded as a
    // failure here and an empty log is returned.
    if (!bus_log) {
        ADD_FAILURE() << "no --bus-log in the captures' table";
        return {};
    }
    wire::ready();
    EXPECT_EQ(bus_log->open({path, 1}), "");
    for (size_t i = 0; i < bytes.size(); i++) {
        // The default reset_at, SIZE_MAX, matches no index, so no pulse is sent. Otherwise the
        // line goes low and high again, and the byte at this index is the first one after the
        // pulse.
        if (i == reset_at) {
            wire::level(wire::Reset, false);
            wire::level(wire::Reset, true);
        }
        wire::byte(bytes[i].data, bytes[i].value);
    }
    // The log is finished before the file is read, so the lines compared are those of a completed
    // log.
    EXPECT_EQ(bus_log->finish({path, 1}), "");
    return test::lines(test::read_file(path));
}

std::vector<std::string> LinesOf(const std::vector<Byte>& bytes)
{
    std::vector<std::string> lines;
    for (const Byte& b : bytes)
        lines.push_back(b.line);
    return lines;
}

TEST(BusLog, NamesEachByte)
{
    // In order: a two-byte command makes the next command byte its value.
    const std::vector<Byte> bytes = {
        {false, 0xE2, "command 0xE2 reset"},
        {false, 0x40, "command 0x40 start line 0"},
        {false, 0x7F, "command 0x7F start line 63"},
        {false, 0xA0, "command 0xA0 segment direction normal"},
        {false, 0xA1, "command 0xA1 segment direction reversed"},
        {false, 0xC0, "command 0xC0 common direction normal"},
        {false, 0xC8, "command 0xC8 common direction reversed"},
        {false, 0xA4, "command 0xA4 all pixels from RAM"},
        {false, 0xA5, "command 0xA5 all pixels on"},
        {false, 0xA6, "command 0xA6 display normal"},
        {false, 0xA7, "command 0xA7 display inverse"},
        {false, 0xA2, "command 0xA2 bias 1/9"},
        {false, 0xA3, "command 0xA3 bias 1/7"},
        {false, 0x2F, "command 0x2F power control 7"},
        {false, 0x27, "command 0x27 resistor ratio 7"},
        {false, 0x20, "command 0x20 resistor ratio 0"},
        {false, 0x81, "command 0x81 electronic volume, value follows"},
        {false, 0xAF, "command 0xAF electronic volume 175"}, // a value, not "display on"
        {false, 0xAE, "command 0xAE display off"},
        {false, 0xFA, "command 0xFA advanced program control, value follows"},
        {true, 0x90, "data 0x90"}, // data does not take the place of the value
        {false, 0x90, "command 0x90 advanced program control 0x90"},
        {false, 0x04, "command 0x04 column low 4"},
        {false, 0x18, "command 0x18 column high 8"},
        {false, 0xB3, "command 0xB3 page 3"},
        {false, 0xB8, "command 0xB8 page 8"},
        {true, 0x00, "data 0x00"},
        {true, 0xA5, "data 0xA5"},
        {false, 0xE3, "command 0xE3 no operation"},
        {false, 0xE0, "command 0xE0 read-modify-write start"},
        {false, 0xEE, "command 0xEE read-modify-write end"},
        {false, 0xAC, "command 0xAC static indicator off"},
        {false, 0xAD, "command 0xAD static indicator on, value follows"},
        {false, 0x01, "command 0x01 static indicator on 1"},
        {false, 0xF8, "command 0xF8 booster ratio, value follows"},
        {false, 0x00, "command 0x00 booster ratio 0"},
        {false, 0x00, "command 0x00 column low 0"},
        {false, 0xD0, "command 0xD0 unknown"},
        {false, 0x81, "command 0x81 electronic volume, value follows"},
        {false, 0x08, "command 0x08 electronic volume 8"},
    };
    EXPECT_EQ(LogOf(bytes), LinesOf(bytes));
}

TEST(BusLog, HardwareResetDropsAnAwaitedValue)
{
    // The pulse falls between the two bytes. Without it 0xAF would be taken as the value 0x81
    // awaits and logged as electronic volume 175. The pulse itself adds no line, as the log must
    // equal exactly these two.
    const std::vector<Byte> bytes = {
        {false, 0x81, "command 0x81 electronic volume, value follows"},
        {false, 0xAF, "command 0xAF display on"}, // after the reset pulse
    };
    EXPECT_EQ(LogOf(bytes, 1), LinesOf(bytes));
}

TEST(Faults, ReportCountsEachKindAndStrictTurnsThemIntoStatus3)
{
    using sim::Faults;
    using sim::PinFaults;
    // The number that opens a line is the sum of its kinds: 3 + 1 + 2 + 1 gives 7 protocol faults.
    // Kinds with a count of zero are left out, a count of one takes the singular, and protocol
    // faults come on a line before pin misuses. With no faults the report is empty.
    struct {
        Faults lcd;
        PinFaults pins;
        std::string report;
    } cases[] = {
        {{}, {}, ""},
        {{.short_bytes = 1}, {}, "tovanel-sim: 1 protocol fault (1 short byte)\n"},
        {{.deselected_bits = 3, .unknown_commands = 1, .column_overflow = 2, .bad_page = 1},
         {},
         "tovanel-sim: 7 protocol faults (3 clock edges while deselected, 1 unknown command, "
         "2 data bytes past column 131, 1 page address above 8)\n"},
        {{},
         {.before_init = 2, .not_output = 1, .bad_pin = 4},
         "tovanel-sim: 7 pin misuses (2 pin calls before bcm2835_init, 1 set or clear of a pin not an output, "
         "4 calls on GPIOs above 53)\n"},
        {{.short_bytes = 2},
         {.not_output = 1},
         "tovanel-sim: 2 protocol faults (2 short bytes)\n"
         "tovanel-sim: 1 pin misuse (1 set or clear of a pin not an output)\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sim::front::fault_report(c.lcd, c.pins), c.report);
        // The expected strict status follows from the report: 0 when it is empty, otherwise 3,
        // whichever of the two groups has the faults. Without strict the status stays 0 even when
        // there is something to report.
        const int strict = c.report.empty() ? 0 : 3;
        EXPECT_EQ(sim::front::fault_status(true, c.lcd, c.pins), strict) << c.report;
        EXPECT_EQ(sim::front::fault_status(false, c.lcd, c.pins), 0) << c.report;
    }
}

} // namespace
