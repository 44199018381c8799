// Start-up and the tick: output lines, the button rules, the view table's
// rhythm and the upload, on the virtual board.
#include "board/board.h"
#include "demo/demo.h"
#include "demo/views.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/buttons.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace test::buttons;

// Each test starts from a board that has gone through DemoStart. The member output gathers what
// start-up and tick() print, and seen marks how far the command log has been read, so that
// contrast_sent reports only what is new.
class Loop : public testing::Test {
protected:
    void SetUp() override
    {
        test::power_on();
        sim::set_file(sim::ThermalPath, "48312\n");
        // DemoStart leaves the counter as it is, and readings come when it is a multiple of four,
        // so it is zeroed here to give each test the same rhythm.
        DemoCount = 0;
        output = test::stdout_of([] { ASSERT_EQ(DemoStart(), 1); });
        seen = sim::lcd().commands.size();
    }

    // One tick with the buttons of mask held down during it.
    void tick(uint8_t held = 0)
    {
        // The buttons are polled inside DemoTick, so the release below goes unseen until the next
        // tick. Two calls in a row with the same mask therefore count as one long hold.
        test::hold_buttons(held);
        output += test::stdout_of([] { DemoTick(); });
        test::hold_buttons(0);
    }
    // A press: held for one tick, released for the next.
    void press(uint8_t mask)
    {
        // The second tick lets a poll see the release; without it the next press of the same
        // button would give no edge. A press therefore advances DemoCount by two.
        tick(mask);
        tick();
    }
    // Contrast values sent since the last call.
    std::vector<int> contrast_sent()
    {
        const auto& commands = sim::lcd().commands;
        std::vector<int> values;
        // The value follows its command byte, so the loop stops one short of the end and steps
        // over each value it takes; otherwise a value equal to the command byte would be read as a
        // command.
        for (size_t i = seen; i + 1 < commands.size(); i++)
            if (commands[i] == sim::command_byte("electronic volume"))
                values.push_back(commands[++i]);
        seen = commands.size();
        return values;
    }
    std::string output;
    size_t seen = 0;
};

TEST_F(Loop, StartUpPrintsBannerAndRevision)
{
    const std::regex banner(test::literally(test::BannerHead) + R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) )"
                            R"([ 123][0-9] [0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\]\n)"
                            "RaspberryHwRevision=2\r\n");
    EXPECT_TRUE(std::regex_match(output, banner)) << output;
}

TEST_F(Loop, StartUpFailureStopsBeforeTheDisplay)
{
    test::power_on();
    sim::fail_init(true);
    sim::set_file(sim::CpuinfoPath, std::nullopt);
    testing::internal::CaptureStderr();
    const std::string out = test::stdout_of([] { EXPECT_EQ(DemoStart(), 0); });
    testing::internal::GetCapturedStderr();
    const std::string tail = "RaspberryHwRevision=0\r\nTovanelHwInit() failed!\r\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_TRUE(sim::lcd().commands.empty());
    EXPECT_FALSE(sim::pin(PinLcdReset).driven);
}

TEST_F(Loop, StartUpLeavesDisplayOnBacklightOnViewZero)
{
    EXPECT_EQ(sim::lcd().frames, 1u);
    EXPECT_TRUE(sim::backlight());
    EXPECT_EQ(DemoView, 0);
    EXPECT_EQ(DemoCount, 0);
    for (int i = 0; i < 128; i++)
        EXPECT_EQ(DemoMem[i], 0);
}

TEST_F(Loop, FirstTickShowsTheFramebuffer)
{
    const uint64_t start = sim::now_ms();
    tick();
    const sim::Controller& lcd = sim::lcd();
    ASSERT_GE(lcd.commands.size(), 14u);
    const std::vector<uint8_t> init(std::begin(test::InitCommands), std::end(test::InitCommands));
    EXPECT_EQ(std::vector<uint8_t>(lcd.commands.begin(), lcd.commands.begin() + 14), init);
    // An upload sends three address commands for each of 8 pages, 24 in all. Start-up makes one
    // upload and the tick the other.
    EXPECT_EQ(lcd.commands.size(), 14u + 2 * 24); // then two uploads' addresses only
    EXPECT_EQ(lcd.frames, 2u);
    EXPECT_EQ(lcd.faults.total(), 0u);
    const auto glass = sim::glass();
    EXPECT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer));
    EXPECT_EQ(DemoCount, 1);
    EXPECT_EQ(sim::now_ms() - start, 100u);
}

TEST_F(Loop, EveryTickSleepsThenUploads)
{
    for (int i = 0; i < 10; i++)
        tick();
    EXPECT_EQ(sim::lcd().frames, 11u);
    EXPECT_EQ(sim::lcd().faults.total(), 0u);
}

TEST_F(Loop, ContrastSteps)
{
    press(Up);
    EXPECT_EQ(contrast_sent(), std::vector<int>{10}); // starts at 9, LCD_Init sent 8
    press(Down);
    press(Down);
    EXPECT_EQ(contrast_sent(), (std::vector<int>{9, 8}));
    tick();
    EXPECT_EQ(contrast_sent(), std::vector<int>{}); // nothing pressed, nothing sent
}

TEST_F(Loop, ContrastStaysWithinItsRange)
{
    // From 9, eleven presses reach 20 and the other four push against the limit. The values
    // collected so far are then dropped, so that the next press is seen alone.
    for (int i = 0; i < 15; i++)
        press(Up);
    contrast_sent();
    // At the limit a press still sends the unchanged value.
    press(Up);
    EXPECT_EQ(contrast_sent(), std::vector<int>{20});
    press(Up | Down); // no step up at 20, then one down
    EXPECT_EQ(contrast_sent(), std::vector<int>{19});
    press(Up | Down); // in between: up and down again
    EXPECT_EQ(contrast_sent(), std::vector<int>{19});
    for (int i = 0; i < 25; i++)
        press(Down);
    contrast_sent();
    press(Down);
    EXPECT_EQ(contrast_sent(), std::vector<int>{0});
    press(Up | Down); // up to 1, down to 0
    EXPECT_EQ(contrast_sent(), std::vector<int>{0});
    EXPECT_EQ(sim::contrast(), 0);
}

TEST_F(Loop, HeldButtonActsOnce)
{
    for (int i = 0; i < 6; i++)
        tick(Up | Next);
    EXPECT_EQ(contrast_sent(), std::vector<int>{10});
    EXPECT_EQ(DemoView, 1);
}

TEST_F(Loop, BacklightToggles)
{
    press(Light);
    EXPECT_FALSE(sim::backlight());
    press(Light);
    EXPECT_TRUE(sim::backlight());
}

TEST_F(Loop, ViewSteps)
{
    struct Step {
        uint8_t buttons;
        uint8_t view;
    };
    constexpr uint8_t Last = DemoViewCount - 1;
    std::vector<Step> steps = {
        {Previous, 0},        // not below 0
        {Previous | Next, 1}, // previous first: 0 stays 0, then up to 1
        {Previous | Next, 1}, // 1 -> 0 -> 1
    };
    for (uint8_t view = 2; view <= Last; view++)
        steps.push_back({Next, view});
    steps.push_back({Next, Last});               // not above the last
    steps.push_back({Previous | Next, Last});    // last -> the one before -> last
    steps.push_back({Previous, Last - 1});
    for (const auto& s : steps) {
        press(s.buttons);
        EXPECT_EQ(DemoView, s.view) << "after buttons " << int(s.buttons);
    }
}

TEST_F(Loop, TemperatureEveryFourthTickAcrossTheWrap)
{
    // The counter wraps at 65536 and goes up before it is tested: the fourth tick makes 65532, the
    // eighth wraps to 0 and the twelfth makes 4.
    DemoCount = 65528;
    std::vector<int> logged; // DemoCount of each tick that printed a reading
    for (int i = 0; i < 12; i++) {
        const size_t before = output.size();
        tick();
        // The search starts at the old end of output, so an earlier reading is not found again;
        // the file's 48312 is printed as 483.
        if (output.find("483\r\n", before) != std::string::npos)
            logged.push_back(DemoCount);
    }
    EXPECT_EQ(logged, (std::vector<int>{65532, 0, 4}));
}

TEST_F(Loop, GraphIsDrawnOnlyOnReadingTicks)
{
    tick(); // DemoCount 1, logo
    const auto logo = sim::glass();
    tick(Next); // DemoCount 2: now view 1, but nothing drawn
    EXPECT_EQ(DemoView, 1);
    EXPECT_EQ(sim::glass(), logo);
    tick(); // 3
    EXPECT_EQ(sim::glass(), logo);
    tick(); // 4: reading, graph
    EXPECT_NE(sim::glass(), logo);
    const auto glass = sim::glass();
    EXPECT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer));
}

TEST_F(Loop, BackToTheLogoShowsAtOnce)
{
    tick(); // 1
    const auto logo = sim::glass();
    press(Next); // 2, 3: view 1, nothing drawn yet
    tick();      // 4: graph
    // The glass must have left the logo first, or the comparison after the step back would prove
    // nothing.
    ASSERT_NE(sim::glass(), logo);
    tick(Previous); // 5: view 0 drawn in the same tick
    EXPECT_EQ(sim::glass(), logo);
}

} // namespace
