// The view table, picture by picture: the demo runs from start-up on the
// virtual board, steps through the seven views with the next-view button
// and the glass of each view is compared whole with its committed golden
// picture, tests/golden/view-N.txt.
//
// A golden is 64 rows of 128 characters, '#' a dark pixel and '.' a light
// one, row 0 at the top. After a deliberate change of a picture, regenerate
// them all and review the difference with git diff:
//
//     TOVANEL_UPDATE_GOLDENS=1 build/tests/demo_tests --gtest_filter='Views.*'
//
// The run is fixed: the history and the bubbles start from garbage that
// start-up must clear, every reading comes from a table, and each view is
// shown for the same number of ticks, so the graph has readings and the
// bubbles have moved.
#include "board/board.h"
#include "demo/demo.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string Golden = TOVANEL_SOURCE_DIR "/tests/golden/";
constexpr int TicksPerView = 64; // 16 readings a view

using Picture = std::array<uint8_t, 1024>;

std::string rows_of(const Picture& p)
{
    std::string text;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 128; x++)
            text += (p[static_cast<size_t>(x * 8 + y / 8)] >> (y % 8) & 1) ? '#' : '.';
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
            sim::set_file("/sys/class/thermal/thermal_zone0/temp", reading(DemoCount));
        });
        test::stdout_of([] { ASSERT_EQ(DemoStart(), 1); });
    }
    void TearDown() override { sim::on_delay({}); }
};

TEST_F(Views, EachViewShowsItsGoldenPicture)
{
    const bool update = std::getenv("TOVANEL_UPDATE_GOLDENS") != nullptr;
    for (int view = 0; view <= 6; view++) {
        // The first tick of each view but view 0 is the one that steps to it.
        for (int t = 1; t <= TicksPerView; t++) {
            const bool next = t == 1 && view > 0;
            sim::hold(PinButton[3], next);
            test::stdout_of([] { DemoTick(); });
            sim::hold(PinButton[3], false);
            ASSERT_EQ(DemoView, view);
        }
        const Picture glass = sim::glass();
        ASSERT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer));
        SCOPED_TRACE("view " + std::to_string(view));
        const std::string path = Golden + "view-" + std::to_string(view) + ".txt";
        if (update) {
            std::ofstream(path) << rows_of(glass);
            continue;
        }
        std::ifstream file(path);
        ASSERT_TRUE(file) << path << " is missing; see this file's header";
        std::stringstream golden;
        golden << file.rdbuf();
        EXPECT_EQ(golden.str() == rows_of(glass), true) << difference(golden.str(), rows_of(glass));
    }
    EXPECT_EQ(sim::lcd().faults.total(), 0u);
}

} // namespace
