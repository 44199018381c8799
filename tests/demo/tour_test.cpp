// A long run through every view on the virtual board: what reaches the
// glass is always the framebuffer, every view shows a picture, and the
// controller never sees a protocol fault.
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
#include <set>

namespace {

TEST(Tour, EveryViewReachesTheGlassWithoutFaults)
{
    test::power_on();
    DemoCount = 0;
    testing::internal::CaptureStdout();
    ASSERT_EQ(DemoStart(), 1);

    constexpr int TicksPerView = 60;
    std::array<std::set<sim::Glass>, DemoViewCount> pictures; // distinct glasses per view
    for (int tick = 1; tick <= DemoViewCount * TicksPerView; tick++) {
        const bool next = tick % TicksPerView == 0;
        test::hold_buttons(next ? test::buttons::Next : 0);
        DemoTick();
        test::hold_buttons(0);
        const auto glass = sim::glass();
        ASSERT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer)) << "tick " << tick;
        pictures[DemoView].insert(glass);
    }
    testing::internal::GetCapturedStdout();

    const sim::Controller& lcd = sim::lcd();
    EXPECT_EQ(lcd.faults.total(), 0u);
    EXPECT_EQ(sim::pin_faults(), sim::PinFaults{}); // no pin used before set-up or in the wrong mode
    EXPECT_EQ(lcd.frames, 1u + DemoViewCount * TicksPerView);
    EXPECT_EQ(DemoView, DemoViewCount - 1);
    const sim::Glass blank{};
    for (int view = 0; view < DemoViewCount; view++) {
        EXPECT_FALSE(pictures[view].contains(blank) && pictures[view].size() == 1) << "view " << view;
        // Still screens draw one picture; the bubbles move every tick.
        if (DemoViews[view].draw == DemoBubbles) {
            EXPECT_GT(pictures[view].size(), 30u);
        } else if (DemoViews[view].draw != DemoCpuTemperature) {
            EXPECT_EQ(pictures[view].size(), 1u) << "view " << view;
        }
    }
}

} // namespace
