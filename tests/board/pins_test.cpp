// Pin set-up, serial byte output, buttons, backlight and delay, seen on the
// virtual board's pins.
#include "board/board.h"
#include "sim/sim.h"
#include "support/buttons.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using sim::Call;
using sim::TraceEntry;

// The board's button lines as its revision wires them.
std::vector<uint8_t> button_lines()
{
    std::vector<uint8_t> lines;
    for (int i = 0; i < sim::ButtonCount; i++)
        lines.push_back(sim::button_line(i));
    return lines;
}

// The file is in place before TovanelHwInit runs, because the pin of button 1 is chosen from it.
// Recording starts before the call too, so the trace opens with the Init entry. A failing ASSERT
// here leaves this helper, not the test that called it.
void start_board(const std::optional<std::string>& cpuinfo)
{
    test::power_on();
    sim::set_file(sim::CpuinfoPath, cpuinfo);
    sim::record(true);
    ASSERT_EQ(TovanelHwInit(), 1);
}

TEST(HwInit, ConfiguresEveryPinInOrderAndWritesNoLevel)
{
    start_board("Revision : 000e\n");
    // Buttons as inputs, then their pull-ups, then the outputs.
    std::vector<TraceEntry> expected = {{Call::Init, 0, 1}};
    for (uint8_t line : button_lines())
        expected.push_back({Call::Fsel, line, 0});
    for (uint8_t line : button_lines())
        expected.push_back({Call::SetPud, line, 2});
    for (uint8_t line : {sim::LineData, sim::LineClock, sim::LineReset, sim::LineSelect, sim::LineA0, sim::LineBacklight})
        expected.push_back({Call::Fsel, line, 1});
    // Comparing the whole trace also rules out extra entries, so a single Set or Clr during set-up
    // would fail here.
    EXPECT_EQ(sim::trace(), expected);
    EXPECT_TRUE(std::ranges::equal(button_lines(), PinButton));
}

TEST(HwInit, Button1PinFollowsTheRevision)
{
    const std::optional<std::string> cpuinfos[] = {
        "Revision : 000e\n",
        "Revision : 0002\n",
        "Hardware : BCM2708\n", // revision unknown: taken for the first boards
        std::nullopt,            // no such file
    };
    for (const auto& cpuinfo : cpuinfos) {
        start_board(cpuinfo);
        const uint8_t line = sim::button_line(1);
        EXPECT_EQ(PinButton[1], line) << cpuinfo.value_or("no /proc/cpuinfo");
        EXPECT_EQ(sim::pin(line).pull, sim::Pull::Up);
        EXPECT_EQ(sim::pin(line).fsel, sim::Fsel::Input);
    }
}

TEST(HwInit, ClearsTheButtonMasks)
{
    // Five bits, one per button, start set in each mask; the OR below is zero only if all three
    // were cleared.
    Button = ButtonMem = ButtonPressed = 0x1F;
    start_board("Revision : 000e\n");
    EXPECT_EQ(Button | ButtonMem | ButtonPressed, 0);
}

TEST(HwInit, FailureTouchesNoPin)
{
    test::power_on();
    // Known values go into the pins and masks before the failing call, so that a write to them
    // shows up afterwards.
    for (uint8_t& pin : PinButton)
        pin = 0;
    Button = ButtonMem = ButtonPressed = 0x05;
    sim::fail_init(true);
    sim::record(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TovanelHwInit(), 0);
    testing::internal::GetCapturedStderr();
    const std::vector<TraceEntry> expected = {{Call::Init, 0, 0}};
    EXPECT_EQ(sim::trace(), expected);
    for (uint8_t pin : PinButton)
        EXPECT_EQ(pin, 0);
    EXPECT_EQ(Button, 0x05); // the masks are left alone too
}

TEST(SpiPutc, ShiftsMsbFirstWithFourWritePhases)
{
    start_board("Revision : 000e\n");
    sim::clear_trace();
    SpiPutc(0xA5);
    std::vector<TraceEntry> expected;
    // Each bit costs nine entries: the data level first, then four writes of clock low and four of
    // clock high, so the data is settled before the rising edge. For 0xA5, binary 1010 0101, bit 7
    // gives Set and bit 6 gives Clr; eight bits make the 72 entries checked below.
    for (int bit = 7; bit >= 0; bit--) {
        expected.push_back({(0xA5 >> bit & 1) ? Call::Set : Call::Clr, PinLcdData, 0});
        for (int i = 0; i < 4; i++)
            expected.push_back({Call::Clr, PinLcdClock, 0});
        for (int i = 0; i < 4; i++)
            expected.push_back({Call::Set, PinLcdClock, 0});
    }
    ASSERT_EQ(expected.size(), 72u);
    EXPECT_EQ(sim::trace(), expected);
    EXPECT_TRUE(sim::pin(PinLcdClock).level);
    EXPECT_TRUE(sim::pin(PinLcdData).level); // bit 0 of 0xA5
}

TEST(Buttons, PressEdges)
{
    start_board("Revision : 000e\n");
    struct Poll {
        uint8_t held;    // buttons down during the poll, by mask bit
        uint8_t button;  // expected Button
        uint8_t pressed; // expected ButtonPressed
    };
    const Poll polls[] = {
        {0x00, 0x00, 0x00},
        {0x08, 0x08, 0x08}, // pressed: seen once
        {0x08, 0x08, 0x00}, // held: no new edge
        {0x08, 0x08, 0x00},
        {0x00, 0x00, 0x00}, // released: nothing pressed
        {0x11, 0x11, 0x11}, // two buttons between the same polls
        {0x13, 0x13, 0x02}, // a third joins
        {0x1F, 0x1F, 0x0C},
        {0x00, 0x00, 0x00},
    };
    // The rows build on one another, as an edge is a bit that is down now and was up at the poll
    // before: from 0x11 to 0x13 only 0x02 is new, and from 0x13 to 0x1F only 0x0C.
    for (const Poll& p : polls) {
        test::hold_buttons(p.held);
        UpdateButtons();
        EXPECT_EQ(Button, p.button) << "held " << int(p.held);
        EXPECT_EQ(ButtonPressed, p.pressed) << "held " << int(p.held);
    }
}

TEST(Buttons, PressAndReleaseBetweenPollsIsNotSeen)
{
    start_board("Revision : 000e\n");
    UpdateButtons();
    sim::press(2, true);
    sim::press(2, false);
    UpdateButtons();
    EXPECT_EQ(ButtonPressed, 0);
}

TEST(Buttons, OnePollReadsEachPinOnce)
{
    start_board("Revision : 0002\n");
    sim::clear_trace();
    UpdateButtons();
    std::vector<uint8_t> read;
    // Only level reads are kept; comparing them in order with the button lines catches a second
    // read of a pin as well as a skipped one.
    for (const TraceEntry& e : sim::trace())
        if (e.call == Call::Lev)
            read.push_back(e.pin);
    EXPECT_EQ(read, button_lines());
}

TEST(Backlight, AnyNonzeroValueSwitchesOn)
{
    start_board("Revision : 000e\n");
    // The zeros in between make 2 and 255 switch on from off; 2 would fail if only bit 0 were
    // looked at.
    for (uint8_t on : {1, 0, 2, 0, 255}) {
        SetBacklight(on);
        EXPECT_EQ(sim::backlight(), on != 0) << int(on);
    }
}

TEST(Delay, SleepsOnTheLibraryClock)
{
    start_board("Revision : 000e\n");
    sim::clear_trace();
    const uint64_t before = sim::now_ms();
    SleepMs(100);
    SleepMs(0);
    EXPECT_EQ(sim::now_ms() - before, 100u);
    // A sleep of zero still reaches the library as a call of its own, and takes no time on the
    // virtual clock.
    const std::vector<TraceEntry> expected = {{Call::Delay, 0, 100}, {Call::Delay, 0, 0}};
    EXPECT_EQ(sim::trace(), expected);
}

} // namespace
