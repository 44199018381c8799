// tovanel-dark on the virtual board: the display and the backlight off,
// from wherever the demo was stopped.
#include "board/board.h"
#include "dark/dark.h"
#include "demo/demo.h"
#include "sim/sim.h"
#include "support/support.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class Dark : public testing::Test {
protected:
    // The demo started and ran a few ticks: the logo on the lit glass.
    void SetUp() override
    {
        test::power_on();
        test::stdout_of([] {
            ASSERT_EQ(DemoStart(), 1);
            for (int i = 0; i < 5; i++)
                DemoTick();
        });
        ASSERT_TRUE(sim::backlight());
        ASSERT_FALSE(glass_blank());
    }

    static bool glass_blank()
    {
        const auto glass = sim::glass();
        return std::all_of(glass.begin(), glass.end(), [](uint8_t byte) { return byte == 0; });
    }

    // The command bytes the controller takes during f.
    template <typename F> static std::vector<uint8_t> commands_taken(F f)
    {
        const size_t before = sim::lcd().commands.size();
        f();
        const auto& commands = sim::lcd().commands;
        return {std::next(commands.begin(), static_cast<long>(before - commands.first())), commands.end()};
    }
};

TEST_F(Dark, PutsTheControllerToSleepAndTheBacklightOff)
{
    EXPECT_EQ(commands_taken([] { EXPECT_EQ(DarkBoard(), 1); }), (std::vector<uint8_t>{0xAE, 0xA5}));
    EXPECT_FALSE(sim::lcd().display_on);
    EXPECT_TRUE(glass_blank());
    EXPECT_FALSE(sim::backlight());
}

// The demo is killed at any instruction: here after three bits of a data byte.
TEST_F(Dark, TakesItsCommandsWholeAfterTheDemoStoppedInTheMiddleOfAByte)
{
    bcm2835_gpio_clr(PinLcdSelect);
    bcm2835_gpio_set(PinLcdA0);
    for (int bit = 0; bit < 3; bit++) {
        bcm2835_gpio_set(PinLcdData);
        for (int i = 0; i < 4; i++)
            bcm2835_gpio_clr(PinLcdClock);
        for (int i = 0; i < 4; i++)
            bcm2835_gpio_set(PinLcdClock);
    }
    EXPECT_EQ(commands_taken([] { EXPECT_EQ(DarkBoard(), 1); }), (std::vector<uint8_t>{0xAE, 0xA5}));
    EXPECT_TRUE(glass_blank());
    EXPECT_FALSE(sim::backlight());
}

TEST_F(Dark, TouchesNoPinWithoutTheGpioBlock)
{
    sim::fail_init(true);
    sim::record(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(DarkBoard(), 0);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(sim::trace().size(), 1u);
    EXPECT_EQ(sim::trace()[0].call, sim::Call::Init);
    EXPECT_TRUE(sim::backlight());
}

} // namespace
