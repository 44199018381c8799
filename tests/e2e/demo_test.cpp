// The real program, linked with the real GPIO library, on a machine without
// the Pi's GPIO block.
#include "e2e/run.h"

#include <gtest/gtest.h>

#include <regex>
#include <unistd.h>

namespace {

TEST(RealProgram, ReportsTheMissingGpioBlockAndExits1)
{
    // Where the GPIO block is there, the real library would drive real pins
    // of whatever this machine is: never run it there.
    if (access("/dev/mem", F_OK) == 0 || access("/dev/gpiomem", F_OK) == 0)
        GTEST_SKIP() << "this machine has /dev/mem or /dev/gpiomem";

    const test::Run run = test::run(TOVANEL_DEMO_BIN);
    const std::regex expected(R"(Tovanel Demo V0\.9 by Quennard \[[A-Z][a-z]{2} [ 123][0-9] [0-9]{4} )"
                              R"([0-2][0-9]:[0-5][0-9]:[0-5][0-9]\]\n)"
                              "RaspberryHwRevision=0\r\n"
                              "TovanelHwInit\\(\\) failed!\r\n");
    EXPECT_TRUE(std::regex_match(run.out, expected)) << run.out;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bcm2835_init"), std::string::npos) << run.err; // the library's own word
}

} // namespace
