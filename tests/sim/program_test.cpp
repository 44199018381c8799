// The program's own board support and driver on the virtual board: what
// it sends must land on the glass without a single protocol fault.
#include "board/board.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Runs the program's start-up, upload and button code against the virtual board and checks the
// outcome on the glass, in its variables and in the trace. Each test powers the board on first,
// then calls TovanelHwInit, which has to succeed before the display or the buttons are used.
TEST(Program, UploadShowsTheFramebufferOnTheGlass)
{
    test::power_on();
    ASSERT_EQ(TovanelHwInit(), 1);
    LCD_Init();
    EXPECT_EQ(sim::lcd().hw_resets, 1u);
    EXPECT_EQ(sim::lcd().frames, 1u);
    EXPECT_EQ(sim::glass(), (std::array<uint8_t, 1024>{}));

    // The fixed seed gives the same picture on every run, and random bytes reveal a swapped page,
    // column or bit order that a regular pattern could hide.
    std::mt19937 random(3);
    for (uint8_t& byte : framebuffer)
        byte = static_cast<uint8_t>(random());
    LCD_WriteFramebuffer();
    const auto glass = sim::glass();
    EXPECT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer));
    EXPECT_EQ(sim::lcd().frames, 2u);
    EXPECT_EQ(sim::lcd().faults.total(), 0u);
    EXPECT_EQ(sim::pin_faults(), sim::PinFaults{});
    EXPECT_EQ(sim::contrast(), 8);
    EXPECT_EQ(sim::now_ms(), 250u);
}

TEST(Program, HeldButtonsReachUpdateButtons)
{
    test::power_on();
    ASSERT_EQ(TovanelHwInit(), 1);
    sim::hold(PinButton[1], true);
    sim::hold(PinButton[4], true);
    UpdateButtons();
    // Bit n stands for PinButton[n]: 0x02 for button 1 plus 0x10 for button 4.
    EXPECT_EQ(Button, 0x12);
    EXPECT_EQ(PinButton[1], 27) << "revision 2 by default";
    sim::hold(PinButton[1], false);
    UpdateButtons();
    EXPECT_EQ(Button, 0x10);
    EXPECT_EQ(ButtonPressed, 0);
}

TEST(Program, FailedInitTouchesNoPin)
{
    test::power_on();
    sim::fail_init(true);
    sim::record(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TovanelHwInit(), 0);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // Delays are traced too, so a single entry shows that the program neither touched a pin nor
    // slept after the failure.
    ASSERT_EQ(sim::trace().size(), 1u);
    EXPECT_EQ(sim::trace()[0], (sim::TraceEntry{sim::Call::Init, 0, 0}));
    EXPECT_EQ(sim::pin_faults(), sim::PinFaults{});
}

} // namespace
