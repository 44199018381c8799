// The ticks of a front end: one a sleep of the program's loop, whatever its
// length, none for the sleeps of the controller's reset; and the buttons
// pressed by name on the board of either revision.
#include "demo/demo.h"
#include "sim/sim.h"
#include "support/support.h"
#include "support/tiny_program.h"
#include "wire.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Tick {
    uint64_t tick;
    uint32_t ms;
    uint64_t now; // virtual time at the tick's start
    bool operator==(const Tick&) const = default;
};

std::vector<Tick> Seen;

void Note(uint64_t tick, uint32_t ms)
{
    Seen.push_back({tick, ms, sim::now_ms()});
}

class Ticks : public testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        Seen.clear();
        sim::on_tick(&Note);
    }
};

TEST_F(Ticks, EverySleepOfTheLoopIsATickWhateverItsLength)
{
    const struct {
        uint32_t reset_ms, recovery_ms, tick_ms;
    } cases[] = {
        {1, 5, 50},
        {100, 100, 1000}, // reset sleeps as long as the ticks: still none
        {50, 200, 100},
    };
    for (const auto& c : cases) {
        SetUp();
        test::tiny_program(c.reset_ms, c.recovery_ms, c.tick_ms, 4);
        std::vector<Tick> want;
        for (uint64_t t = 1; t <= 4; t++)
            want.push_back({t, c.tick_ms, c.reset_ms + c.recovery_ms + (t - 1) * c.tick_ms});
        EXPECT_EQ(Seen, want) << c.tick_ms << " ms";
        EXPECT_EQ(sim::ticks(), 4u);
    }
}

TEST_F(Ticks, TheDemoTicksOnceATickAfterItsStart)
{
    test::power_on();
    sim::on_tick(&Note);
    test::stdout_of([] {
        ASSERT_EQ(DemoStart(), 1);
        EXPECT_TRUE(Seen.empty()) << "its start-up sleeps are the controller's reset";
        EXPECT_GT(sim::now_ms(), 0u);
    });
    const uint64_t start = sim::now_ms();
    test::stdout_of([] {
        for (int i = 0; i < 3; i++)
            DemoTick();
    });
    EXPECT_EQ(Seen, (std::vector<Tick>{{1, 100, start}, {2, 100, start + 100}, {3, 100, start + 200}}));
}

TEST_F(Ticks, SleepsBeforeAnyResetAreTicksAndAResetLaterIsNot)
{
    bcm2835_init();
    bcm2835_gpio_fsel(sim::LineReset, BCM2835_GPIO_FSEL_OUTP);
    bcm2835_delay(20); // no controller reset yet: a program's own pause
    bcm2835_gpio_clr(sim::LineReset);
    bcm2835_delay(20);
    bcm2835_gpio_set(sim::LineReset);
    bcm2835_delay(20);
    EXPECT_EQ(sim::ticks(), 1u) << "the reset's pulse and recovery are no ticks";
    sim::on_tick(nullptr);
    bcm2835_delay(20);
    EXPECT_EQ(sim::ticks(), 1u) << "still recovering: no byte taken";
    EXPECT_EQ(Seen.size(), 1u);
}

TEST_F(Ticks, ButtonsArePressedOnTheBoardOfTheRevisionItsCpuinfoStates)
{
    const struct {
        std::string cpuinfo;
        int revision;
        uint8_t button1;
    } cases[] = {
        {sim::cpuinfo("000e"), 2, 27},    {sim::cpuinfo("0002"), 1, 21}, {sim::cpuinfo("1000003"), 1, 21},
        {sim::cpuinfo("a02082"), 2, 27},  {sim::cpuinfo("0004"), 2, 27}, {sim::cpuinfo(""), 1, 21},
        {sim::cpuinfo_of_revision(1), 1, 21},
    };
    for (const auto& c : cases) {
        SetUp();
        sim::set_file(sim::CpuinfoPath, c.cpuinfo);
        EXPECT_EQ(sim::board_revision(), c.revision) << c.cpuinfo;
        EXPECT_EQ(sim::button_line(1), c.button1) << c.cpuinfo;
        EXPECT_EQ(sim::lines()[7].gpio, c.button1) << "PinButton1";
        EXPECT_EQ(sim::open_streams(), 0u);
        // A press of "next" in the third loop of a program of 1 s sleeps.
        sim::on_tick([](uint64_t tick, uint32_t) { sim::press(*sim::button_named("next"), tick == 3); });
        EXPECT_EQ(test::tiny_program(1, 5, 1000, 5), std::vector<int>{3}) << c.cpuinfo;
    }
    sim::set_file(sim::CpuinfoPath, std::nullopt);
    EXPECT_EQ(sim::board_revision(), 1) << "no cpuinfo at all";
    EXPECT_EQ(sim::button_named("3"), 3);
    EXPECT_EQ(sim::button_named("5"), std::nullopt);
    EXPECT_EQ(sim::button_named("Next"), std::nullopt);
}

int SleeplessCalls = 0;

void NoteSleepless() { SleeplessCalls++; }

// A program that draws and never sleeps gets no tick: the front end hears of
// it once, at the SleeplessFrames-th picture since the latest tick began.
TEST_F(Ticks, PicturesWithoutASleepAreToldOnceAtTheLimit)
{
    wire::ready();
    SleeplessCalls = 0;
    sim::on_sleepless(&NoteSleepless);
    const auto picture = [] { // the byte that ends page 7: one more picture
        wire::command({0x03, 0x18, 0xB7});
        wire::data({0xFF});
    };
    for (uint32_t i = 1; i < sim::SleeplessFrames; i++)
        picture();
    bcm2835_delay(100);
    for (uint32_t i = 1; i < sim::SleeplessFrames; i++)
        picture();
    EXPECT_EQ(SleeplessCalls, 0) << "a sleep between them";
    picture();
    EXPECT_EQ(SleeplessCalls, 1);
    for (int i = 0; i < 100; i++)
        picture();
    EXPECT_EQ(SleeplessCalls, 1) << "once";
    EXPECT_EQ(sim::ticks(), 1u);
}

} // namespace
