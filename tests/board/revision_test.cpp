// Board revision from /proc/cpuinfo, on the virtual board's copy of it.
#include "board/board.h"
#include "sim/sim.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    std::optional<std::string> cpuinfo; // nullopt: no such file
    int revision;
};

const std::string Head = "processor\t: 0\nmodel name\t: ARMv6-compatible processor rev 7 (v6l)\n"
                         "Hardware\t: BCM2708\n";

const Case Cases[] = {
    {"revision 2 board", Head + "Revision\t: 000e\nSerial\t\t: 00000000\n", 2},
    {"first board", Head + "Revision\t: 0002\n", 1},
    {"last revision 1 code", Head + "Revision\t: 0003\n", 1},
    {"first revision 2 code", Head + "Revision\t: 0004\n", 2},
    {"new-style code", Head + "Revision\t: a02082\n", 2},
    // Bits 24 and up of an old-style code are warranty and over-voltage
    // flags; bit 23 marks a new-style code, whatever its low bits say.
    {"over-volted first board", Head + "Revision\t: 1000002\n", 1},
    {"over-volted last revision 1 code", Head + "Revision\t: 1000003\n", 1},
    {"over-volted revision 2 board", Head + "Revision\t: 100000f\n", 2},
    {"sign bit of an old-style code is a flag", Head + "Revision\t: 80000003\n", 1},
    {"flags over a later old-style code", Head + "Revision\t: 80000004\n", 2},
    {"new-style code with warranty bit", Head + "Revision\t: 2a02082\n", 2},
    {"new-style code with sign bit", Head + "Revision\t: 80a02082\n", 2},
    {"new-style code with small low bits", Head + "Revision\t: 800002\n", 2},
    {"colon without blank is part of the word", Head + "Revision:000e\n", 0},
    {"lower case word", Head + "revision\t: 000e\n", 0},
    {"later matching line still counts", "revision : 000e\nRevision : 000f\n", 2},
    {"reading stops at the first match", "Revision : 0002\nRevision : 000e\n", 1},
    // fgets hands a long line over in 31-character pieces.
    {"piece of a long line", "Serial : " + std::string(22, ' ') + "Revision : 000e\n", 2},
    {"word cut by the piece boundary", std::string(27, 'x') + "Revision : 000e\n", 0},
    {"no revision line", Head + "Serial\t\t: 00000000\n", 0},
    {"empty file", "", 0},
    {"no line feed at the end", "Revision : 000e", 2},
    {"value that is not hexadecimal", "Revision : zz\n", 0},
    {"word longer than the buffer", std::string(100, 'x') + "\nRevision : 10\n", 2},
    {"missing file", std::nullopt, 0},
};

class Revision : public testing::TestWithParam<Case> {};

TEST_P(Revision, FromCpuinfo)
{
    test::power_on();
    sim::set_file(sim::CpuinfoPath, GetParam().cpuinfo);
    EXPECT_EQ(GetRaspberryHwRevision(), GetParam().revision);
}

INSTANTIATE_TEST_SUITE_P(Cpuinfo, Revision, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.name))
        name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(Revision, ClosesTheFileEveryTime)
{
    // A leaked handle per call would exhaust descriptors on a long run.
    test::power_on();
    sim::set_file(sim::CpuinfoPath, "Revision : 000e\n");
    const uint32_t streams = sim::open_streams();
    for (int i = 0; i < 5000; i++)
        ASSERT_EQ(GetRaspberryHwRevision(), 2);
    EXPECT_EQ(sim::open_streams(), streams);
}

} // namespace
