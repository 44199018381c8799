// The GPIO block under the seven library calls: functions, pulls, levels,
// buttons, the virtual clock, the trace and a failing bcm2835_init.
#include "sim/sim.h"
#include "wire.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using sim::Call;
using sim::Fsel;
using sim::Pull;
using sim::TraceEntry;

// Makes the library's calls on the virtual board and compares them with the state the sim
// functions report: pins, fault counts, clock and trace. That state outlives a single test, so
// SetUp puts it back to power-on before each one. GPIO access is closed again by this, and pin
// calls count as before_init faults until the test has called bcm2835_init.
class Pins : public testing::Test {
protected:
    void SetUp() override { sim::reset(); }
};

TEST_F(Pins, ButtonInputReadsHighUntilHeld)
{
    ASSERT_EQ(bcm2835_init(), 1);
    bcm2835_gpio_fsel(17, BCM2835_GPIO_FSEL_INPT);
    bcm2835_gpio_set_pud(17, BCM2835_GPIO_PUD_UP);
    EXPECT_EQ(sim::pin(17).fsel, Fsel::Input);
    EXPECT_EQ(sim::pin(17).pull, Pull::Up);
    EXPECT_EQ(bcm2835_gpio_lev(17), HIGH);

    sim::hold(17, true);
    EXPECT_EQ(bcm2835_gpio_lev(17), LOW);
    EXPECT_EQ(bcm2835_gpio_lev(22), HIGH) << "another button is not affected";
    sim::hold(17, false);
    EXPECT_EQ(bcm2835_gpio_lev(17), HIGH);

    // Released, a pull-down input reads low.
    bcm2835_gpio_set_pud(22, BCM2835_GPIO_PUD_DOWN);
    // Pin 22 was never given a function, yet it reads as an input: high with no pull set, low once
    // pulled down.
    EXPECT_EQ(bcm2835_gpio_lev(22), LOW);
}

TEST_F(Pins, OutputsDriveTheirLineOnlyOnceMadeOutputs)
{
    ASSERT_EQ(bcm2835_init(), 1);
    EXPECT_EQ(sim::pin(18).fsel, Fsel::Unset);
    bcm2835_gpio_set(18); // still an input: only the latch changes
    EXPECT_FALSE(sim::backlight());
    EXPECT_EQ(sim::pin_faults().not_output, 1u);

    // Clears the latch that the earlier set left high; otherwise the pin would go high as soon as
    // it became an output. The pin is not an output yet, so this call is the second one counted in
    // not_output.
    bcm2835_gpio_clr(18);
    bcm2835_gpio_fsel(18, BCM2835_GPIO_FSEL_OUTP);
    EXPECT_FALSE(sim::pin(18).level) << "the latch is driven once the pin is an output";
    EXPECT_FALSE(sim::backlight());
    bcm2835_gpio_set(18);
    EXPECT_TRUE(sim::pin(18).level);
    EXPECT_TRUE(sim::pin(18).driven);
    EXPECT_TRUE(sim::backlight());
    EXPECT_EQ(bcm2835_gpio_lev(18), HIGH) << "an output reads back its level";
    sim::hold(18, true);
    EXPECT_EQ(bcm2835_gpio_lev(18), HIGH) << "a driven output is not pulled down by a button";
    EXPECT_EQ(sim::pin_faults().not_output, 2u);
}

TEST_F(Pins, CallsOutsideTheBlockAreCounted)
{
    bcm2835_gpio_fsel(10, BCM2835_GPIO_FSEL_OUTP);
    EXPECT_EQ(sim::pin_faults().before_init, 1u);
    ASSERT_EQ(bcm2835_init(), 1);
    bcm2835_gpio_set(54);
    EXPECT_EQ(bcm2835_gpio_lev(200), LOW);
    // The one fsel before init, no not_output, and two calls with a pin number past 53, the last
    // GPIO: the set of 54 and the read of 200. The set of 54 is not counted as not_output as well.
    EXPECT_EQ(sim::pin_faults(), (sim::PinFaults{1, 0, 2}));
}

TEST_F(Pins, InitFailureIsReportedOnStderr)
{
    sim::fail_init(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(bcm2835_init(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bcm2835_init"), std::string::npos) << err;
    EXPECT_EQ(err.back(), '\n');

    bcm2835_gpio_fsel(17, BCM2835_GPIO_FSEL_INPT);
    EXPECT_EQ(sim::pin_faults().before_init, 1u) << "a failed init leaves GPIO access closed";

    sim::fail_init(false);
    EXPECT_EQ(bcm2835_init(), 1);
    // Left failing on purpose, so that the success below can only come from the reset.
    sim::fail_init(true);
    sim::reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(bcm2835_init(), 1) << "reset restores a succeeding init";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Pins, DelayMovesVirtualTimeAfterTheHook)
{
    std::vector<std::pair<uint32_t, uint64_t>> seen; // (ms, clock at the call)
    // The hook runs before the clock moves, so each entry holds the time at which its delay began:
    // 50 ms at 0, 200 ms at 50, 0 ms at 250. A delay of zero still calls the hook.
    sim::on_delay([&](uint32_t ms) { seen.push_back({ms, sim::now_ms()}); });
    bcm2835_delay(50);
    bcm2835_delay(200);
    bcm2835_delay(0);
    EXPECT_EQ(sim::now_ms(), 250u);
    EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint64_t>>{{50, 0}, {200, 50}, {0, 250}}));

    sim::on_delay(nullptr);
    bcm2835_delay(100);
    EXPECT_EQ(seen.size(), 3u);
    sim::reset();
    EXPECT_EQ(sim::now_ms(), 0u);
}

TEST_F(Pins, TraceRecordsEveryCallWhileOn)
{
    bcm2835_gpio_set(7); // before recording: not traced
    sim::record(true);
    bcm2835_init();
    bcm2835_gpio_fsel(17, BCM2835_GPIO_FSEL_INPT);
    bcm2835_gpio_set_pud(17, BCM2835_GPIO_PUD_UP);
    sim::hold(17, true);
    bcm2835_gpio_lev(17);
    bcm2835_gpio_fsel(8, BCM2835_GPIO_FSEL_OUTP);
    bcm2835_gpio_clr(8);
    bcm2835_gpio_set(8);
    bcm2835_delay(100);
    // Each entry is the call, its pin and a value. Fsel and SetPud store the library's constant
    // (output is 1, pull-up is 2), Lev the level it returned (0, as the button is held), Init its
    // result and Delay its milliseconds. The hold is no library call and leaves no entry.
    const std::vector<TraceEntry> expected = {
        {Call::Init, 0, 1},  {Call::Fsel, 17, 0}, {Call::SetPud, 17, 2}, {Call::Lev, 17, 0},
        {Call::Fsel, 8, 1},  {Call::Clr, 8, 0},   {Call::Set, 8, 0},     {Call::Delay, 0, 100},
    };
    EXPECT_EQ(sim::trace(), expected);

    // Stopping the recording keeps the entries made so far; only clear_trace drops them.
    sim::record(false);
    bcm2835_gpio_clr(8);
    EXPECT_EQ(sim::trace().size(), expected.size());
    sim::clear_trace();
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(Pins, ResetIsPowerOn)
{
    bcm2835_init();
    sim::record(true);
    bcm2835_gpio_fsel(18, BCM2835_GPIO_FSEL_OUTP);
    bcm2835_gpio_set(18);
    bcm2835_gpio_set_pud(17, BCM2835_GPIO_PUD_UP);
    sim::hold(17, true);
    bcm2835_delay(5);

    sim::reset();
    EXPECT_TRUE(sim::trace().empty());
    EXPECT_EQ(sim::now_ms(), 0u);
    EXPECT_FALSE(sim::backlight());
    EXPECT_EQ(sim::pin(18).fsel, Fsel::Unset);
    EXPECT_FALSE(sim::pin(18).driven);
    EXPECT_EQ(sim::pin(17).pull, Pull::None);
    EXPECT_TRUE(sim::pin(17).level) << "the button is released";
    // Recording was on before the reset, so this call would show up in the trace if the reset had
    // left it on.
    bcm2835_gpio_clr(18);
    EXPECT_TRUE(sim::trace().empty()) << "recording is off again";
}

} // namespace
