// The order of start-up and of the tick, read off the virtual board's pin
// trace, its files and its glass, and the start-up values that only
// start-up sets.
#include "board/board.h"
#include "demo/demo.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/buttons.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using sim::Call;
using sim::TraceEntry;
using test::cmd;
using test::dat;
using test::Framed;

using namespace test::buttons;

// A whole upload of a framebuffer of that content.
std::vector<Framed> upload(const uint8_t* picture)
{
    std::vector<Framed> bytes;
    for (int page = 0; page < 8; page++) {
        // Column 4, the panel's first, and the page.
        for (uint8_t b : {sim::command_byte("column low", 4), sim::command_byte("column high", 0),
                          sim::command_byte("page", static_cast<uint8_t>(page))})
            bytes.push_back(cmd(b));
        for (int x = 0; x < 128; x++)
            bytes.push_back(dat(picture[x * 8 + page]));
    }
    return bytes;
}

size_t find(const std::vector<TraceEntry>& trace, TraceEntry entry, size_t from = 0)
{
    return static_cast<size_t>(std::find(trace.begin() + static_cast<long>(from), trace.end(), entry) - trace.begin());
}

class Order : public testing::Test {
protected:
    void SetUp() override
    {
        test::power_on();
        // Garbage where start-up has to set the views' start values.
        std::fill(std::begin(DemoMem), std::end(DemoMem), 0xBEEF);
        DemoView = 3;
        DemoCount = 0;
        sim::set_file(sim::ThermalPath, "31000\n");
    }
    void TearDown() override { sim::observe_pins(nullptr); }
    void start() { test::stdout_of([] { ASSERT_EQ(DemoStart(), 1); }); }
    void tick(uint8_t held = 0)
    {
        test::hold_buttons(held);
        test::stdout_of([] { DemoTick(); });
        test::hold_buttons(0);
    }
};

// Pins set up (no write), then the display reset, initialised and blanked,
// and only then the backlight: the glass never lights up with the
// controller's power-on garbage.
TEST_F(Order, StartUpSetsUpPinsThenDisplayThenBacklight)
{
    sim::record(true);
    start();
    const std::vector<TraceEntry>& trace = sim::trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), (TraceEntry{Call::Init, 0, 1}));

    const size_t reset = find(trace, {Call::Clr, PinLcdReset, 0});
    ASSERT_LT(reset, trace.size());
    for (size_t i = 1; i < reset; i++)
        ASSERT_TRUE(trace[i].call == Call::Fsel || trace[i].call == Call::SetPud) << "entry " << i;
    const std::vector<TraceEntry> pulse = {
        {Call::Clr, PinLcdReset, 0}, {Call::Delay, 0, 50}, {Call::Set, PinLcdReset, 0}, {Call::Delay, 0, 200}};
    ASSERT_TRUE(std::equal(pulse.begin(), pulse.end(), trace.begin() + static_cast<long>(reset)));

    const size_t light = find(trace, {Call::Set, PinBacklight, 0});
    ASSERT_LT(light, trace.size()) << "the backlight is switched on";
    EXPECT_GT(light, reset);
    EXPECT_EQ(light, trace.size() - 1) << "the backlight is the last pin call of start-up";

    std::vector<Framed> expected = test::framed_init();
    const uint8_t blank[LcdFramebufferBytes] = {};
    const std::vector<Framed> blank_upload = upload(blank);
    expected.insert(expected.end(), blank_upload.begin(), blank_upload.end());
    EXPECT_EQ(test::framed_bytes(trace, reset + pulse.size(), light), expected);
    EXPECT_EQ(sim::lcd().hw_resets, 1u);
}

// The tick counter is the one thing start-up leaves as it found it: zero
// from the program's start, and the rhythm of the readings goes by it.
TEST_F(Order, StartUpSetsEachViewsStartValuesButNotTheCounter)
{
    DemoCount = 1234;
    start();
    EXPECT_EQ(DemoCount, 1234);
    EXPECT_EQ(DemoView, 0);
    for (int k = 0; k < 128; k++)
        ASSERT_EQ(DemoMem[k], 0) << "history word " << k;
    const uint16_t directions_and_rows[][2] = {{200, 1}, {201, 10}, {203, 0}, {204, 40}, {206, 1}, {207, 40}};
    for (const auto& [word, value] : directions_and_rows)
        EXPECT_EQ(DemoMem[word], value) << "bubbles word " << word;
}

// Sleep, then one sample of each button, then the actions in their order
// (contrast before backlight), then the upload: nothing else on the pins.
TEST_F(Order, TickSleepsPollsActsAndUploads)
{
    start();
    tick();
    sim::record(true);
    tick(Up | Light);
    const std::vector<TraceEntry>& trace = sim::trace();
    ASSERT_GE(trace.size(), 6u);
    EXPECT_EQ(trace[0], (TraceEntry{Call::Delay, 0, 100}));
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(trace[1 + i].call, Call::Lev);
    std::vector<uint8_t> polled;
    std::transform(trace.begin() + 1, trace.begin() + 6, std::back_inserter(polled),
                   [](const TraceEntry& e) { return e.pin; });
    EXPECT_TRUE(std::equal(polled.begin(), polled.end(), PinButton));

    const size_t light = find(trace, {Call::Clr, PinBacklight, 0});
    ASSERT_LT(light, trace.size());
    EXPECT_EQ(test::framed_bytes(trace, 6, light), (std::vector<Framed>{cmd(sim::command_byte("electronic volume")), cmd(10)}));
    EXPECT_EQ(test::framed_bytes(trace, light + 1), upload(framebuffer));
}

// The thermal file changes at each step of the tick; the reading must be
// the one that stood after the button poll and before any button acted.
// Read earlier, it would miss a fresh value; read later, the graph drawn in
// the same tick would show the reading before.
constexpr const char* Stages[] = {"31000\n", "32000\n", "33000\n", "34000\n"};
int Stage;
void StepThroughTheTick(const TraceEntry& e)
{
    const bool write = e.call == Call::Set || e.call == Call::Clr;
    if ((Stage == 0 && e.call == Call::Delay) || (Stage == 1 && e.call == Call::Lev) || (Stage == 2 && write))
        sim::set_file(sim::ThermalPath, Stages[++Stage]);
}

TEST_F(Order, TemperatureIsReadBetweenPollAndActions)
{
    start();
    for (int i = 0; i < 3; i++)
        tick();
    ASSERT_EQ(DemoCount, 3);
    Stage = 0;
    sim::set_file(sim::ThermalPath, Stages[0]);
    sim::observe_pins(StepThroughTheTick);
    tick(Up); // DemoCount 4: a reading; the contrast command is the first write after the poll
    sim::observe_pins(nullptr);
    ASSERT_EQ(Stage, 3);
    EXPECT_EQ(DemoMem[0], 330);
}

// Stepping to view 1 in a reading tick shows the graph at once, with the
// reading of that same tick.
TEST_F(Order, GraphEnteredOnAReadingTickShowsThatTicksReading)
{
    start();
    for (int i = 0; i < 3; i++)
        tick();
    sim::set_file(sim::ThermalPath, "45000\n");
    tick(Next); // DemoCount 4
    ASSERT_EQ(DemoView, 1);
    const auto glass = sim::glass();
    ASSERT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer));
    // 45.0 degrees: rows 32 and 33 of the newest column; nothing left of it.
    for (int y = 16; y < 64; y++) {
        EXPECT_EQ(sim::glass_pixel(127, static_cast<uint8_t>(y)), y == 32 || y == 33) << "row " << y;
        EXPECT_FALSE(sim::glass_pixel(126, static_cast<uint8_t>(y))) << "row " << y;
    }
    EXPECT_STREQ(TempString, "45.0\xB0" "C");
}

// Leaving a view and coming back resumes it: the bubbles go on from where
// they stood and the history keeps the readings taken in other views.
TEST_F(Order, ViewsResumeWhereTheyStopped)
{
    start();
    for (int view = 1; view <= 5; view++) {
        tick(Next);
        tick();
    }
    ASSERT_EQ(DemoView, 5);
    for (int i = 0; i < 9; i++)
        tick();
    // The frame after this one, drawn aside and then undone.
    uint16_t saved[256];
    std::copy(std::begin(DemoMem), std::end(DemoMem), saved);
    DemoBubbles();
    std::vector<uint16_t> following(DemoMem + 200, DemoMem + 209);
    std::copy(std::begin(saved), std::end(saved), DemoMem);

    tick(Next); // 6
    tick(0x02); // back to 5: the next frame, not the first
    ASSERT_EQ(DemoView, 5);
    EXPECT_EQ(std::vector<uint16_t>(DemoMem + 200, DemoMem + 209), following);
    EXPECT_NE(DemoMem[1], 0) << "an older reading is still in the history";

    while (DemoView > 1) {
        tick(0x02);
        tick();
    }
    while ((DemoCount & 3) != 0)
        tick();
    EXPECT_NE(DemoMem[1], 0) << "entering the graph clears nothing";
    EXPECT_EQ(sim::lcd().hw_resets, 1u) << "the display is initialised once";
}

} // namespace
