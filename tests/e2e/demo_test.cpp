// The real program, linked with the real GPIO library, on a machine without
// the Pi's GPIO block.
#include "e2e/run.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <regex>
#include <unistd.h>

namespace {

// Where the GPIO block is there, the real library would drive real pins of
// whatever this machine is: never run the programs there.
bool HasGpio()
{
    return access("/dev/mem", F_OK) == 0 || access("/dev/gpiomem", F_OK) == 0 || access("/dev/gpiomem0", F_OK) == 0;
}

TEST(RealProgram, ReportsTheMissingGpioBlockAndExits1)
{
    if (HasGpio())
        GTEST_SKIP() << "this machine has /dev/mem, /dev/gpiomem or /dev/gpiomem0";

    const test::Run run = test::run(TOVANEL_DEMO_BIN);
    const std::regex expected(test::literally(test::BannerHead) + R"([A-Z][a-z]{2} [ 123][0-9] [0-9]{4} )"
                              R"([0-2][0-9]:[0-5][0-9]:[0-5][0-9]\]\n)"
                              "RaspberryHwRevision=0\r\n"
                              "TovanelHwInit\\(\\) failed!\r\n");
    EXPECT_TRUE(std::regex_match(run.out, expected)) << run.out;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bcm2835_init"), std::string::npos) << run.err; // the library's own word
}

TEST(RealProgram, AnArgumentIsAnsweredWithTheUsageAndStatus2BeforeTheGpio)
{
    if (HasGpio())
        GTEST_SKIP() << "this machine has /dev/mem, /dev/gpiomem or /dev/gpiomem0";
    // Nothing but the usage on standard error: neither the banner nor the
    // GPIO library's word of a failed start. The twin hands main the words
    // after "--" (its start fails as the real board's would, had main gone on).
    const struct {
        const char* program;
        const char* before;
        const char* usage;
    } programs[] = {
        {TOVANEL_DEMO_BIN, "", "usage: tovanel-demo (it takes no arguments)\n"},
        {TOVANEL_DARK_BIN, "", "usage: tovanel-dark (it takes no arguments)\n"},
        {TOVANEL_SIM_BIN, "--fail-init --ticks 3 -- ", "usage: tovanel-demo (it takes no arguments)\n"},
    };
    for (const auto& p : programs)
        for (const char* arguments : {"--help", "--version", "x", "''"}) {
            const test::Run run = test::run(p.program, std::string(p.before) + arguments);
            EXPECT_EQ(run.status, 2) << p.program << " " << arguments;
            EXPECT_EQ(run.out, "") << p.program << " " << arguments;
            EXPECT_EQ(run.err, p.usage) << p.program << " " << arguments;
        }
}

} // namespace
