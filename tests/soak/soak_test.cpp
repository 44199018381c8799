// The soak: the demo on the virtual board for 140,000 ticks of virtual
// time, past the 16-bit tick counter's wrap twice, with scripted presses of
// every button and of two at once, and the thermal file changing at every
// tick through normal, missing, empty, garbage, negative and six-digit
// readings.
//
// After every tick the view, the contrast and the backlight are those of a
// model of the button rules kept here, the history is that of a model of
// the readings (each tick's file content differs, so a reading taken in any
// but every fourth tick, missed or taken twice shows in the history), the
// bubbles move only in the ticks their view is drawn, the graph is left
// alone between its readings, one upload is made and no stream is left open.
// The glass is compared with the framebuffer every few ticks; protocol
// faults and pin misuse are counted over the whole run.
#include "board/board.h"
#include "demo/demo.h"
#include "demo/views.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/buttons.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

#ifdef TOVANEL_SOAK_SHORT
// Built with the sanitizers, a tick is several times slower: a shorter run
// that still crosses the wrap once.
constexpr uint32_t SoakTicks = 16384;
constexpr uint16_t FirstCount = 65536 - 8192;
#else
// 2 * 65536 ticks and some: the counter wraps at ticks 65536 and 131072.
constexpr uint32_t SoakTicks = 140000;
constexpr uint16_t FirstCount = 0;
#endif
constexpr uint32_t GlassEvery = 8; // the glass costs more than the other checks

using namespace test::buttons;
// Each held for a few ticks: a held button acts once.
constexpr uint8_t Holds[] = {0,  0,        0,     Up,        Down,     Previous,      Next,         Light,
                             Up, Down,     Next,  Previous,  Up | Down, Previous | Next, Up | Next, Light | Down,
                             0,  Previous | Light};

enum class Kind { Normal, Missing, Empty, Garbage, Negative, SixDigits };
constexpr Kind Kinds[] = {Kind::Normal, Kind::Missing, Kind::Empty, Kind::Garbage, Kind::Negative, Kind::SixDigits};

// What the thermal file holds in the tick of that count, and what reading
// it gives: the line printed ("" for none) and the history value.
struct Content {
    std::optional<std::string> file;
    std::string printed;
    uint16_t kept;
};

Content content(uint16_t count)
{
    const int unique = count % 4999; // differs between neighbouring ticks
    switch (Kinds[(count / 4) % 6]) {
    case Kind::Normal: {
        const int tenths = 300 + unique % 300;
        return {std::to_string(tenths * 100 + 42) + "\n", std::to_string(tenths) + "\r\n",
                static_cast<uint16_t>(tenths)};
    }
    case Kind::Missing: return {std::nullopt, "", 0};
    case Kind::Empty: return {"", "", 0};
    case Kind::Garbage: return {"4" + std::string(1, static_cast<char>('a' + unique % 26)) + "312\n", "", 0};
    case Kind::Negative: {
        const int tenths = 1 + unique;
        return {"-" + std::to_string(tenths * 100) + "\n", "-" + std::to_string(tenths) + "\r\n", 0};
    }
    case Kind::SixDigits: {
        const int tenths = 1000 + unique;
        return {std::to_string(tenths * 100) + "\n", std::to_string(tenths) + "\r\n",
                static_cast<uint16_t>(tenths)};
    }
    }
    return {};
}

const uint8_t BubblesView = DemoViewDrawnBy(DemoBubbles);
const uint8_t GraphView = DemoViewDrawnBy(DemoCpuTemperature);

// The rules of the buttons, as a person using the board sees them.
struct Model {
    uint8_t view = 0;
    int level = 9;      // contrast level
    int volume = 8;     // last contrast sent; LCD_Init sends 8
    bool light = true;
    uint8_t held = 0;
    std::array<uint16_t, 128> history{};

    // Returns whether a contrast command is due.
    bool press(uint8_t now_held)
    {
        const uint8_t pressed = now_held & static_cast<uint8_t>(~held);
        held = now_held;
        bool contrast = false;
        if (pressed & (Up | Down)) {
            if ((pressed & Up) && level < 20)
                level++;
            if ((pressed & Down) && level > 0)
                level--;
            volume = level;
            contrast = true;
        }
        if (pressed & Light)
            light = !light;
        if ((pressed & Previous) && view > 0)
            view--;
        if ((pressed & Next) && view < DemoViewCount - 1)
            view++;
        return contrast;
    }
    void read(uint16_t value)
    {
        std::copy_backward(history.begin(), history.end() - 1, history.end());
        history[0] = value;
    }
};

uint32_t ContrastCommands;
void CountContrast(const sim::TakenByte& taken)
{
    if (taken.command == &sim::command_named("electronic volume") && !taken.parameter)
        ContrastCommands++;
}

struct Coverage {
    std::array<uint32_t, DemoViewCount> ticks_in_view{};
    std::array<uint32_t, 32> presses{}; // by pressed mask
    bool level_0 = false, level_20 = false;
    std::array<uint32_t, 6> readings{};  // by kind
};

TEST(Soak, RulesHoldOverTwoCounterWraps)
{
    test::power_on();
    DemoCount = FirstCount;
    sim::on_delay([](uint32_t) { sim::set_file(sim::ThermalPath, content(DemoCount).file); });
    ContrastCommands = 0;
    sim::observe_bytes(CountContrast);
    const uint32_t streams = sim::open_streams();

    Model model;
    Coverage seen;
    std::string expected_output, failure;
    std::mt19937 rng(20121105);
    uint8_t held = 0;
    uint16_t count = FirstCount;
    std::array<uint16_t, 9> bubbles{};
    std::array<uint8_t, LcdFramebufferBytes> before{};

    testing::internal::CaptureStdout();
    const bool started = DemoStart() == 1;
    const std::string banner = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << banner;

    testing::internal::CaptureStdout();
    for (uint32_t tick = 1; tick <= SoakTicks && failure.empty(); tick++) {
        if (rng() % 5 == 0)
            held = Holds[rng() % std::size(Holds)];
        test::hold_buttons(held);
        std::copy(DemoMem + 200, DemoMem + 209, bubbles.begin());
        std::memcpy(before.data(), framebuffer, sizeof framebuffer);
        const uint32_t frames = sim::lcd().frames;
        const uint32_t contrast_commands = ContrastCommands;

        DemoTick();

        count++;
        const uint8_t pressed = held & static_cast<uint8_t>(~model.held);
        seen.presses[pressed]++;
        const bool contrast = model.press(held);
        const bool reading = count % 4 == 0;
        if (reading) {
            const Content c = content(count);
            model.read(c.kept);
            expected_output += c.printed;
            seen.readings[(count / 4) % 6]++;
        }
        seen.ticks_in_view[model.view]++;
        seen.level_0 |= model.level == 0;
        seen.level_20 |= model.level == 20;

        const auto fail = [&](const std::string& what) {
            failure = "tick " + std::to_string(tick) + " (DemoCount " + std::to_string(count) + ", view " +
                      std::to_string(model.view) + "): " + what;
        };
        const bool bubbles_moved = !std::equal(bubbles.begin(), bubbles.end(), DemoMem + 200);
        if (DemoCount != count)
            fail("DemoCount " + std::to_string(DemoCount));
        else if (DemoView != model.view)
            fail("DemoView " + std::to_string(DemoView));
        else if (sim::contrast() != model.volume)
            fail("contrast " + std::to_string(sim::contrast()) + ", expected " + std::to_string(model.volume));
        else if (ContrastCommands - contrast_commands != (contrast ? 1u : 0u))
            fail("contrast commands sent: " + std::to_string(ContrastCommands - contrast_commands));
        else if (sim::backlight() != model.light)
            fail("backlight");
        else if (!std::equal(model.history.begin(), model.history.end(), DemoMem))
            fail(std::string("temperature history ") + (reading ? "after a reading" : "without a reading"));
        else if (bubbles_moved != (model.view == BubblesView))
            fail(bubbles_moved ? "bubbles moved outside their view" : "bubbles stood still in their view");
        else if (model.view == GraphView && !reading && std::memcmp(before.data(), framebuffer, sizeof framebuffer) != 0)
            fail("the graph drawn between readings");
        else if (sim::lcd().frames != frames + 1)
            fail("uploads: " + std::to_string(sim::lcd().frames - frames));
        else if (sim::open_streams() != streams)
            fail("a stream left open");
        else if (tick % GlassEvery == 0) {
            const auto glass = sim::glass();
            if (!std::equal(glass.begin(), glass.end(), framebuffer))
                fail("the glass is not the framebuffer");
        }
    }
    const std::string output = testing::internal::GetCapturedStdout();
    sim::on_delay({});
    sim::observe_bytes(nullptr);

    ASSERT_EQ(failure, "");
    EXPECT_TRUE(output == expected_output) << "printed lines differ from the readings' ("
                                           << output.size() << " bytes, expected " << expected_output.size() << ")";
    EXPECT_EQ(sim::lcd().faults.total(), 0u);
    const sim::PinFaults misuse = sim::pin_faults();
    EXPECT_TRUE(misuse == sim::PinFaults{}) << "pin calls before init " << misuse.before_init << ", writes to inputs "
                                            << misuse.not_output << ", to no pin " << misuse.bad_pin;
    EXPECT_EQ(sim::lcd().hw_resets, 1u);

    // The script reached what it is meant to reach.
    for (int view = 0; view < DemoViewCount; view++)
        EXPECT_GT(seen.ticks_in_view[view], SoakTicks / 50) << "view " << view;
    for (int mask : {Up, Previous, Light, Next, Down, uint8_t(Up | Down), uint8_t(Previous | Next)})
        EXPECT_GT(seen.presses[mask], 0u) << "pressed " << mask;
    EXPECT_TRUE(seen.level_0 && seen.level_20);
    for (int kind = 0; kind < 6; kind++)
        EXPECT_GT(seen.readings[kind], SoakTicks / 4 / 6 - 2) << "kind " << kind;
}

} // namespace
