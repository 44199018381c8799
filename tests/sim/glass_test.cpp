// What the panel shows: the RAM through the display settings, with the
// panel wired so that the program's settings show its picture unmirrored.
#include "sim/sim.h"
#include "wire.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels dark()
{
    Pixels pixels;
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 64; y++)
            if (sim::glass_pixel(static_cast<uint8_t>(x), static_cast<uint8_t>(y)))
                pixels.insert({x, y});
    return pixels;
}

// One RAM bit set: line 0 and line 9 at column 4 (glass column 0 with the
// program's settings) and line 63 at column 131.
void marks()
{
    wire::command({0x04, 0x10, 0xB0});
    wire::data({0x01});
    wire::command({0x04, 0x10, 0xB1});
    wire::data({0x02});
    wire::command({0x03, 0x18, 0xB7});
    wire::data({0x80});
}

class Glass : public testing::Test {
protected:
    void SetUp() override
    {
        wire::ready();
        wire::display_on();
        marks();
    }
};

TEST_F(Glass, ProgramSettingsShowTheFramebufferUnmirrored)
{
    EXPECT_EQ(dark(), (Pixels{{0, 0}, {0, 9}, {127, 63}}));
    const auto picture = sim::glass();
    EXPECT_EQ(picture[0], 0x01);
    EXPECT_EQ(picture[1], 0x02);
    EXPECT_EQ(picture[1023], 0x80);
    int set = 0;
    for (uint8_t byte : picture)
        set += __builtin_popcount(byte);
    EXPECT_EQ(set, 3);
}

TEST_F(Glass, DisplaySettings)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* what;
        Pixels expected;
    };
    // Each case starts from the program's settings with the three marks.
    const Case cases[] = {
        // Segment normal: glass x shows RAM column 127 - x, and column 131
        // is on no segment of the panel.
        {{0xA0}, "segment normal", {{123, 0}, {123, 9}}},
        {{0xC8}, "common reversed", {{0, 63}, {0, 54}, {127, 0}}},
        {{0x41}, "start line 1", {{0, 8}, {0, 63}, {127, 62}}},
        {{0x7F}, "start line 63", {{0, 1}, {0, 10}, {127, 0}}},
    };
    for (const Case& c : cases) {
        wire::ready();
        wire::display_on();
        marks();
        for (uint8_t b : c.bytes)
            wire::byte(false, b);
        EXPECT_EQ(dark(), c.expected) << c.what;
    }
}

TEST_F(Glass, InverseAllOnAndBlank)
{
    wire::command({0xA7});
    EXPECT_EQ(dark().size(), 128u * 64 - 3);
    EXPECT_FALSE(sim::glass_pixel(0, 0));
    EXPECT_TRUE(sim::glass_pixel(1, 0));
    wire::command({0xA5});
    EXPECT_EQ(dark().size(), 128u * 64) << "all on lights every pixel, inverse or not";
    wire::command({0xA6, 0xA4});
    EXPECT_EQ(dark().size(), 3u);

    struct {
        uint8_t off, on;
        const char* what;
    } blanks[] = {
        {0xAE, 0xAF, "display off"},
        {0x2B, 0x2F, "booster off"},
        {0x2D, 0x2F, "regulator off"},
        {0x2E, 0x2F, "follower off"},
    };
    for (const auto& b : blanks) {
        wire::command({b.off});
        EXPECT_TRUE(dark().empty()) << b.what;
        EXPECT_EQ(sim::glass(), sim::Glass{}) << b.what;
        wire::command({b.on});
        EXPECT_EQ(dark().size(), 3u) << b.what;
    }
    wire::command({0xAE, 0xA5}); // power save: off, all on
    EXPECT_TRUE(dark().empty());
}

TEST_F(Glass, OutsideThePanelIsLight)
{
    wire::command({0xA5});
    EXPECT_FALSE(sim::glass_pixel(128, 0));
    EXPECT_FALSE(sim::glass_pixel(0, 64));
}

TEST_F(Glass, BacklightAndContrastAreState)
{
    EXPECT_FALSE(sim::backlight());
    wire::level(wire::Backlight, true);
    EXPECT_TRUE(sim::backlight());
    EXPECT_EQ(sim::contrast(), 8);
    wire::command({0x81, 0x14});
    EXPECT_EQ(sim::contrast(), 20);
}

} // namespace
