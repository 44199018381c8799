// The bubbles: the first frames from the start state, bouncing between the
// limits, and an animation that moves only when it is drawn.
#include "demo/demo.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Nine words hold three bubbles at three words each: direction, row and vertical radius. Direction
// 1 moves towards row 0 and direction 0 away from it. The equality operator lets whole states be
// compared with EXPECT_EQ.
struct State {
    std::array<uint16_t, 9> words; // DemoMem 200..208
    bool operator==(const State&) const = default;
};
State state()
{
    State s;
    std::copy(DemoMem + 200, DemoMem + 209, s.words.begin());
    return s;
}
uint16_t row(int bubble) { return DemoMem[201 + 3 * bubble]; }
uint16_t radius(int bubble) { return DemoMem[202 + 3 * bubble]; }

class Bubbles : public testing::Test {
protected:
    void SetUp() override
    {
        test::power_on();
        // Zeroed first, so that a word DemoBubblesInit leaves alone reads as 0: the radii stay 0
        // until the first frame sets them.
        std::memset(DemoMem, 0, sizeof DemoMem);
        DemoBubblesInit();
    }
};

TEST_F(Bubbles, InitSetsDirectionsAndRowsOnly)
{
    const State expected{{1, 10, 0, 0, 40, 0, 1, 40, 0}};
    EXPECT_EQ(state(), expected);
}

struct Drawn {
    uint16_t column, row;
    uint8_t rx, ry;
};

TEST_F(Bubbles, FirstFramesFromTheStartState)
{
    // Bubble 1 starts above its top limit: its first frame only turns it.
    const Drawn frames[3][3] = {
        {{28, 10, 30, 10}, {65, 41, 12, 20}, {102, 39, 20, 15}},
        {{28, 11, 29, 11}, {65, 42, 12, 20}, {102, 38, 20, 15}},
        {{28, 12, 28, 12}, {65, 43, 12, 20}, {102, 37, 20, 15}},
    };
    const uint16_t directions[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // A framebuffer full of set pixels shows whether DemoBubbles clears it before drawing.
    test::fill_framebuffer(0xFF);
    for (int f = 0; f < 3; f++) {
        SCOPED_TRACE(f + 1);
        DemoBubbles();
        std::vector<uint8_t> picture(framebuffer, framebuffer + sizeof framebuffer);

        // The expected picture is drawn over the one under test, which is why that one was copied
        // out first and is put back below for the next frame.
        LCD_ClearScreen();
        for (const Drawn& d : frames[f])
            LCD_DrawEllipse(d.column, d.row, d.rx, d.ry);
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), framebuffer));
        std::copy(picture.begin(), picture.end(), framebuffer);

        for (int b = 0; b < 3; b++) {
            EXPECT_EQ(DemoMem[200 + 3 * b], directions[f][b]) << "bubble " << b + 1;
            EXPECT_EQ(row(b), frames[f][b].row) << "bubble " << b + 1;
            EXPECT_EQ(radius(b), frames[f][b].ry) << "bubble " << b + 1;
        }
    }
    EXPECT_EQ(PenColor, 1);
}

// The period follows from the limits: a full cycle passes each row once in each direction, and at
// a limit the bubble stands for two frames. Bubble 1 covers 48 - 16 + 1 = 33 rows, so its period
// is 66 frames.
struct Limits {
    uint16_t top, bottom;
    int period;
    uint16_t ry_at_top, ry_at_bottom, ry_min, ry_max;
};
const Limits Bounce[3] = {
    {16, 48, 66, 16, 15, 15, 20},
    {14, 50, 74, 14, 13, 13, 20},
    {10, 54, 90, 10, 9, 9, 15},
};

TEST_F(Bubbles, EachBouncesBetweenItsLimitsWithItsOwnPeriod)
{
    // The first 20 frames are left out because bubble 1 starts at row 10, outside its limits, and
    // reaches row 16 only in frame 7. The 380 frames left hold more than four of the longest
    // period, 90.
    constexpr int Frames = 400, Settled = 20;
    std::vector<uint16_t> rows[3], radii[3];
    for (int f = 0; f < Frames; f++) {
        DemoBubbles();
        for (int b = 0; b < 3; b++) {
            rows[b].push_back(row(b));
            radii[b].push_back(radius(b));
        }
    }
    for (int b = 0; b < 3; b++) {
        SCOPED_TRACE(b + 1);
        const Limits& l = Bounce[b];
        const std::vector<uint16_t> settled(rows[b].begin() + Settled, rows[b].end());
        EXPECT_EQ(*std::min_element(settled.begin(), settled.end()), l.top);
        EXPECT_EQ(*std::max_element(settled.begin(), settled.end()), l.bottom);
        int period = 0;
        // The smallest shift that maps the sequence onto itself is the period; if none is found,
        // period stays 0 and the check below fails.
        for (int p = 1; p < Frames - Settled && !period; p++)
            if (std::equal(settled.begin() + p, settled.end(), settled.begin()))
                period = p;
        EXPECT_EQ(period, l.period);
        for (int f = Settled; f < Frames; f++) {
            EXPECT_LE(std::abs(rows[b][f] - rows[b][f - 1]), 1);
            if (rows[b][f] == l.top) {
                EXPECT_EQ(radii[b][f], l.ry_at_top);
            }
            if (rows[b][f] == l.bottom) {
                EXPECT_EQ(radii[b][f], l.ry_at_bottom);
            }
            EXPECT_GE(radii[b][f], l.ry_min);
            EXPECT_LE(radii[b][f], l.ry_max);
        }
    }
    // From its start above the limit, bubble 1 never returns above row 16.
    const auto first16 = std::find(rows[0].begin(), rows[0].end(), 16);
    // Without this check all_of would pass on an empty range.
    ASSERT_NE(first16, rows[0].end());
    EXPECT_TRUE(std::all_of(first16, rows[0].end(), [](uint16_t r) { return r >= 16; }));
}

TEST_F(Bubbles, TurningAtALimitTakesTwoFramesOnTheSameRow)
{
    std::vector<uint16_t> rows;
    for (int f = 0; f < 200; f++) {
        DemoBubbles();
        rows.push_back(row(0));
    }
    // At a limit one frame only turns the direction, so the limit row appears twice. The 200
    // frames cover three periods of 66, enough to meet both turns.
    const std::vector<uint16_t> up = {18, 17, 16, 16, 17, 18}, down = {46, 47, 48, 48, 47, 46};
    EXPECT_NE(std::search(rows.begin(), rows.end(), up.begin(), up.end()), rows.end());
    EXPECT_NE(std::search(rows.begin(), rows.end(), down.begin(), down.end()), rows.end());
    const std::vector<uint16_t> three = {48, 48, 48};
    EXPECT_EQ(std::search(rows.begin(), rows.end(), three.begin(), three.end()), rows.end());
}

TEST_F(Bubbles, StandStillWhileOtherViewsAreDrawn)
{
    sim::set_file(sim::ThermalPath, "48312\n");
    std::vector<State> alone;
    std::vector<std::vector<uint8_t>> pictures;
    for (int f = 0; f < 20; f++) {
        DemoBubbles();
        alone.push_back(state());
        pictures.emplace_back(framebuffer, framebuffer + sizeof framebuffer);
    }

    // The second run starts from the same state as the first, now with other views drawn after
    // each frame; states and pictures must still match frame by frame.
    std::memset(DemoMem, 0, sizeof DemoMem);
    DemoBubblesInit();
    for (int f = 0; f < 20; f++) {
        SCOPED_TRACE(f + 1);
        DemoBubbles();
        EXPECT_EQ(state(), alone[f]);
        EXPECT_TRUE(std::equal(pictures[f].begin(), pictures[f].end(), framebuffer));
        const State before = state();
        test::stdout_of([] { LogCpuTemperature(); });
        DemoCpuTemperature();
        DemoVector();
        LCD_SetPenColor(0); // a frame starts from whatever pen was left
        EXPECT_EQ(state(), before);
    }
}

} // namespace
