// A pin write takes a short way through the board while nobody watches the
// calls and the checked way while the trace records or an observer looks
// on. Both must leave the board in the same state: each script here is
// played unwatched, watched throughout, and with watching switched on and
// off between its steps, and everything the board shows is compared.
#include "board/board.h"
#include "demo/demo.h"
#include "sim/sim.h"
#include "support/buttons.h"
#include "support/support.h"
#include "wire.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Step = std::function<void()>;

struct PinView {
    sim::Fsel fsel;
    sim::Pull pull;
    bool level, driven;
    bool operator==(const PinView&) const = default;
};

struct FaultView {
    uint32_t short_bytes, deselected_bits, unknown_commands, column_overflow, bad_page;
    bool operator==(const FaultView&) const = default;
};

// Everything the board shows of itself.
struct Board {
    std::vector<PinView> pins;
    sim::PinFaults pin_faults;
    FaultView faults;
    std::vector<uint8_t> commands;
    uint64_t command_count, data_bytes;
    uint32_t frames, hw_resets;
    decltype(sim::Controller::ram) ram;
    std::vector<uint8_t> settings; // column, page, start line, flags, power, ratio, volume, apc
    sim::Glass glass;
    bool backlight;
    bool operator==(const Board&) const = default;
};

Board Snapshot()
{
    Board b;
    for (uint8_t gpio = 0; gpio < 54; gpio++) {
        const sim::Pin p = sim::pin(gpio);
        b.pins.push_back({p.fsel, p.pull, p.level, p.driven});
    }
    b.pin_faults = sim::pin_faults();
    const sim::Controller& c = sim::lcd();
    const sim::Faults& f = c.faults;
    b.faults = {f.short_bytes, f.deselected_bits, f.unknown_commands, f.column_overflow, f.bad_page};
    b.commands.assign(c.commands.begin(), c.commands.end());
    b.command_count = c.commands.total();
    b.data_bytes = c.data_bytes;
    b.frames = c.frames;
    b.hw_resets = c.hw_resets;
    b.ram = c.ram;
    b.settings = {c.column,   c.page,    c.start_line, c.seg_reversed, c.com_reversed, c.all_on,
                  c.inverse,  c.display_on, c.bias_1_7, c.power,      c.ratio,        c.volume,
                  c.apc,      c.in_reset};
    b.glass = sim::glass();
    b.backlight = sim::backlight();
    return b;
}

std::vector<sim::TraceEntry> Observed;
void Observe(const sim::TraceEntry& call) { Observed.push_back(call); }

// Alternately: unwatched, observed, unwatched, recorded, and again; each
// switch comes while the pins are on their short way.
enum class Watch { Never, Observer, Trace, Alternately };

struct Play {
    Board board;
    std::vector<std::vector<sim::TraceEntry>> calls; // seen in each step
};

Play Played(const std::vector<Step>& steps, Watch watch)
{
    // A run before, so that the board starts from a reset after use.
    wire::ready();
    wire::display_on();
    test::power_on();
    Play play;
    bool observing = false, recording = false;
    for (size_t i = 0; i < steps.size(); i++) {
        const bool alternate = watch == Watch::Alternately;
        const bool observe = alternate ? i % 4 == 1 : watch == Watch::Observer;
        const bool record = alternate ? i % 4 == 3 : watch == Watch::Trace;
        Observed.clear();
        sim::clear_trace();
        // Only at a switch: each of these puts every pin on its right way.
        if (observe != observing)
            sim::observe_pins(observe ? Observe : nullptr);
        if (record != recording)
            sim::record(record);
        observing = observe;
        recording = record;
        steps[i]();
        play.calls.push_back(observe ? Observed : sim::trace());
    }
    sim::observe_pins(nullptr);
    sim::record(false);
    play.board = Snapshot();
    return play;
}

void ExpectTheSameBoard(const std::vector<Step>& steps)
{
    const Board unwatched = Played(steps, Watch::Never).board;
    const Play traced = Played(steps, Watch::Trace);
    for (Watch watch : {Watch::Observer, Watch::Trace, Watch::Alternately}) {
        const Play watched = Played(steps, watch);
        const Board& board = watched.board;
        const std::string how = "watch " + std::to_string(static_cast<int>(watch));
        EXPECT_EQ(board.pins, unwatched.pins) << how;
        EXPECT_EQ(board.pin_faults, unwatched.pin_faults) << how;
        EXPECT_EQ(board.faults, unwatched.faults) << how;
        EXPECT_EQ(board.commands, unwatched.commands) << how;
        EXPECT_TRUE(board == unwatched) << how;
        // What an observer sees is what the trace records.
        for (size_t i = 0; i < steps.size(); i++) {
            const bool seen = watch != Watch::Alternately || i % 2 == 1;
            const std::vector<sim::TraceEntry> expected = seen ? traced.calls[i] : std::vector<sim::TraceEntry>{};
            EXPECT_TRUE(watched.calls[i] == expected) << how << ", step " << i << ": " << watched.calls[i].size()
                                                      << " calls seen, " << expected.size() << " expected";
        }
    }
}

using wire::A0, wire::Clock, wire::Data, wire::Reset, wire::Select;

// Each step ends in the middle of something: a byte, a reset, a misuse.
const std::vector<Step> Misuses = {
    [] {
        // GPIO not open yet: every call a misuse.
        wire::level(Clock, false);
        bcm2835_gpio_fsel(Clock, BCM2835_GPIO_FSEL_OUTP);
        wire::level(Clock, true);
    },
    [] { wire::open(); },
    [] { wire::display_on(); },
    [] {
        wire::level(Select, false);
        wire::level(A0, true);
        wire::bits(0x5A, 3);
    },
    [] {
        // The clock made an input in the middle of a byte: its writes only
        // reach the latch, the line floats up, then a pull-down takes it.
        bcm2835_gpio_fsel(Clock, BCM2835_GPIO_FSEL_INPT);
        wire::bits(0x0F, 2);
        bcm2835_gpio_set_pud(Clock, BCM2835_GPIO_PUD_DOWN);
    },
    [] {
        bcm2835_gpio_fsel(Clock, BCM2835_GPIO_FSEL_OUTP);
        wire::bits(0xC3, 5);
        wire::level(Select, true); // a short byte
    },
    [] {
        wire::bits(0xFF, 4); // deselected bits
        sim::hold(Data, true); // a button on a driven output changes nothing
        wire::data({0x81, 0x18});
        sim::hold(Data, false);
    },
    [] {
        wire::level(Select, false);
        wire::level(A0, false);
        wire::bits(0xAE, 4);
        wire::level(Reset, false); // reset in the middle of a byte
        wire::bits(0xAE, 4);
    },
    [] {
        wire::level(Reset, true);
        wire::level(Select, true);
        bcm2835_gpio_set(54);
        bcm2835_gpio_clr(255);
        bcm2835_gpio_fsel(Data, BCM2835_GPIO_FSEL_ALT0);
        wire::command({0xA7, 0xB2, 0x13});
    },
    [] {
        bcm2835_gpio_fsel(Data, BCM2835_GPIO_FSEL_OUTP);
        wire::command({0xB1, 0x10, 0x04, 0xAF});
        wire::data({0x3C, 0x42, 0x81});
    },
    [] {
        // GPIO closed again by a failing init, then opened.
        sim::fail_init(true);
        testing::internal::CaptureStderr();
        bcm2835_init();
        testing::internal::GetCapturedStderr();
        wire::level(Clock, false);
        wire::level(Select, false);
        wire::level(Clock, true);
    },
    [] {
        sim::fail_init(false);
        bcm2835_init();
        wire::level(Clock, false);
        wire::level(Clock, true);
    },
};

TEST(Watched, MisusedLinesEndTheSame)
{
    ExpectTheSameBoard(Misuses);
}

TEST(Watched, TheDemoEndsTheSame)
{
    std::vector<Step> steps = {[] {
        sim::set_file(sim::ThermalPath, "51200\n");
        DemoCount = 0;
        test::stdout_of([] { DemoStart(); });
    }};
    // Views and contrast change, and the backlight goes off, on the way.
    using namespace test::buttons;
    const uint8_t holds[] = {0, Next, 0, Up, 0, Light, 0, Next, 0, Down, 0};
    for (uint8_t held : holds) {
        steps.push_back([held] {
            test::hold_buttons(held);
            test::stdout_of([] { DemoTick(); });
        });
    }
    ExpectTheSameBoard(steps);
}

} // namespace
