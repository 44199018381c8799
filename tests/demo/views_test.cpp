// The view table, picture by picture: the demo runs from start-up on the
// virtual board, steps through the views of its table with the next-view
// button and the glass of each view is compared whole with its committed
// golden picture, tests/golden/view-N.txt; a view without one fails.
//
// A golden is 64 rows of 128 characters, '#' a dark pixel and '.' a light
// one, row 0 at the top. After a deliberate change of a picture, regenerate
// them all and review the difference with git diff:
//
//     TOVANEL_UPDATE_GOLDENS=1 build/pc/tests/demo_tests --gtest_filter='Views.*'
//
// The run is fixed: the history and the bubbles start from garbage that
// start-up must clear, every reading comes from a table, and each view is
// shown for the same number of ticks, so the graph has readings and the
// bubbles have moved.
#include "board/board.h"
#include "demo/demo.h"
#include "demo/views.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/buttons.h"
#include "support/picture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string Golden = TOVANEL_SOURCE_DIR "/tests/golden/";
constexpr int TicksPerView = 64; // 16 readings a view

using test::Picture;

std::string rows_of(const Picture& p)
{
    std::string text;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 128; x++)
            text += test::pixel_of(p.data(), x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The first rows that differ, the golden's above the glass's.
std::string difference(const std::string& golden, const std::string& glass)
{
    std::istringstream a(golden), b(glass);
    std::string ra, rb, out;
    int shown = 0, differing = 0;
    for (int y = 0; std::getline(b, rb); y++) {
        if (!std::getline(a, ra))
            ra.clear();
        if (ra == rb)
            continue;
        differing++;
        if (shown++ < 4)
            out += "row " + std::to_string(y) + "\n  golden " + ra + "\n  glass  " + rb + "\n";
    }
    return std::to_string(differing) + " rows differ\n" + out;
}

std::string reading(uint16_t tick)
{
    // 30.0 to 61.9 degrees in steps that spread the marks over the graph.
    return std::to_string(30000 + (tick * 2370) % 32000) + "\n";
}

class Views : public testing::Test {
protected:
    void SetUp() override
    {
        test::power_on();
        std::fill(std::begin(DemoMem), std::end(DemoMem), 0xBEEF);
        std::strcpy(TempString, "stale");
        DemoCount = 0;
        sim::on_delay([](uint32_t) {
            sim::set_file(sim::ThermalPath, reading(DemoCount));
        });
        test::stdout_of([] { ASSERT_EQ(DemoStart(), 1); });
    }
    void TearDown() override { sim::on_delay({}); }

    // Shows the view for TicksPerView ticks, the first of them pressing the
    // buttons that step to it, if any; returns the glass.
    Picture show(int view, uint8_t buttons)
    {
        for (int t = 1; t <= TicksPerView; t++) {
            test::hold_buttons(t == 1 ? buttons : 0);
            test::stdout_of([] { DemoTick(); });
            test::hold_buttons(0);
            EXPECT_EQ(DemoView, view);
        }
        const Picture glass = sim::glass();
        EXPECT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer));
        return glass;
    }
};

using namespace test::buttons;

std::string golden_of(int view)
{
    const std::string path = Golden + "view-" + std::to_string(view) + ".txt";
    std::ifstream file(path);
    EXPECT_TRUE(file) << path << " is missing; see this file's header";
    std::stringstream golden;
    golden << file.rdbuf();
    return golden.str();
}

TEST_F(Views, EachViewShowsItsGoldenPicture)
{
    const bool update = std::getenv("TOVANEL_UPDATE_GOLDENS") != nullptr;
    for (int view = 0; view < DemoViewCount; view++) {
        const Picture glass = show(view, view > 0 ? Next : 0);
        SCOPED_TRACE("view " + std::to_string(view));
        if (update) {
            std::ofstream(Golden + "view-" + std::to_string(view) + ".txt") << rows_of(glass);
            continue;
        }
        const std::string golden = golden_of(view);
        EXPECT_EQ(golden == rows_of(glass), true) << difference(golden, rows_of(glass));
    }
    EXPECT_EQ(sim::lcd().faults.total(), 0u);
}

// A golden of a view the table no longer has would stand for nothing.
TEST(Goldens, OneForEachViewAndNoMore)
{
    std::set<std::string> expected, found;
    for (int view = 0; view < DemoViewCount; view++)
        expected.insert("view-" + std::to_string(view) + ".txt");
    for (const auto& entry : std::filesystem::directory_iterator(Golden))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

// The drawing state carries over from one view to the next, so each view
// sets what it needs: reached from the view after it, a view shows the same
// picture as reached from the one before. (The bubbles have moved on and
// the graph has more readings by then.)
TEST_F(Views, SamePictureWhicheverViewCameBefore)
{
    for (int view = 1; view < DemoViewCount; view++)
        show(view, Next);
    for (int view = DemoViewCount - 2; view >= 0; view--) {
        const Picture glass = show(view, Previous);
        // The graph and the bubbles move on in the meantime.
        if (DemoViews[view].draw == DemoBubbles || DemoViews[view].draw == DemoCpuTemperature)
            continue;
        SCOPED_TRACE("view " + std::to_string(view));
        const std::string golden = golden_of(view);
        EXPECT_EQ(golden == rows_of(glass), true) << difference(golden, rows_of(glass));
    }
}

} // namespace
