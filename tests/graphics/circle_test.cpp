// Circles and ellipses: the steps of particular radii, the outlines the
// demo draws, coordinates taken mod 256, and the ellipse of two equal radii
// being the circle.
#include "graphics/lcd.h"
#include "shape_reference.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

using test::Pixel;
using ref::Pixels;
using Offsets = std::vector<Pixel>; // (i, j)

void draw_circle(uint8_t x, uint8_t y, uint8_t r)
{
    LCD_ClearScreen();
    LCD_SetPenColor(1);
    LCD_DrawCircle(x, y, r);
}

void draw_ellipse(uint16_t x, uint16_t y, uint8_t rx, uint8_t ry)
{
    LCD_ClearScreen();
    LCD_SetPenColor(1);
    LCD_DrawEllipse(x, y, rx, ry);
}

Pixels row(int y, int from, int to)
{
    return ref::box(from, y, to, y);
}

using Bounds = std::array<int, 4>; // left, right, top, bottom

Bounds bounds(const Pixels& pixels)
{
    Bounds b{127, 0, 63, 0};
    for (auto [x, y] : pixels)
        b = {std::min(b[0], x), std::max(b[1], x), std::min(b[2], y), std::max(b[3], y)};
    return b;
}

TEST(Circle, StepsOfParticularRadii)
{
    // Around (64, 32), where every radius here lies on the glass.
    const struct {
        int r;
        Offsets steps;
    } cases[] = {
        {1, {{1, 0}}},
        {2, {{1, 2}, {2, 1}}},
        {3, {{1, 3}, {2, 2}}},
        {4, {{1, 4}, {2, 3}, {3, 3}}},
        {5, {{1, 5}, {2, 5}, {3, 4}, {4, 3}}},
        {10, {{1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}}},
    };
    for (const auto& c : cases) {
        Pixels expected = {{64, 32 + c.r}, {64, 32 - c.r}, {64 + c.r, 32}, {64 - c.r, 32}};
        for (auto [i, j] : c.steps)
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    expected.insert({64 + sx * i, 32 + sy * j});
                    expected.insert({64 + sx * j, 32 + sy * i});
                }
        draw_circle(64, 32, static_cast<uint8_t>(c.r));
        EXPECT_EQ(test::dark_pixels(), expected) << "r = " << c.r;
    }
}

TEST(Circle, PixelsOfParticularCircles)
{
    const Pixels ring2 = {{62, 32}, {66, 32}, {64, 30}, {64, 34}, {63, 30}, {65, 30},
                          {63, 34}, {65, 34}, {62, 31}, {62, 33}, {66, 31}, {66, 33}};
    const struct {
        uint8_t x, y, r;
        Pixels pixels;
    } cases[] = {
        {20, 20, 0, {{20, 20}}},
        {64, 32, 1, {{63, 32}, {65, 32}, {64, 31}, {64, 33}}},
        {64, 32, 2, ring2},
        // Only the quarter right of and below the centre: the rest wraps to 253..255.
        {0, 0, 3, {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {3, 0}}},
    };
    for (const auto& c : cases) {
        draw_circle(c.x, c.y, c.r);
        EXPECT_EQ(test::dark_pixels(), c.pixels) << int(c.x) << ", " << int(c.y) << ", r " << int(c.r);
    }
}

TEST(Circle, PixelCounts)
{
    const struct {
        uint8_t x, y, r;
        int count;
    } cases[] = {
        {64, 32, 2, 12}, {64, 32, 3, 16}, {64, 32, 4, 24}, {64, 32, 5, 28},
        {64, 32, 6, 32}, {63, 31, 31, 176}, {8, 50, 5, 28},
    };
    for (const auto& c : cases) {
        draw_circle(c.x, c.y, c.r);
        EXPECT_EQ(test::count_pixels(), c.count) << int(c.x) << ", " << int(c.y) << ", r " << int(c.r);
    }
}

TEST(Circle, VectorScreenCircleSpansItsBox)
{
    draw_circle(63, 31, 31);
    const Pixels pixels = test::dark_pixels();
    EXPECT_EQ(bounds(pixels), (Bounds{32, 94, 0, 62}));
}

TEST(Circle, FarArcWrapsOntoTheGlass)
{
    // Radius 200 around column 10: the left arc at 10 - 200 = -190 lands in
    // column 66; every other point is more than 128 columns off the glass.
    draw_circle(10, 30, 200);
    const Pixels pixels = test::dark_pixels();
    ASSERT_FALSE(pixels.empty());
    Pixels column66;
    for (auto [x, y] : pixels) {
        EXPECT_GE(x, 66);
        EXPECT_LE(x, 69);
        if (x == 66)
            column66.insert({x, y});
    }
    Pixels expected;
    for (int y = 16; y <= 44; y++)
        expected.insert({66, y});
    EXPECT_EQ(column66, expected);
}

TEST(Ellipse, StepsOfParticularRadii)
{
    // Around (64, 32): the first phase's offsets mirrored four ways, then the
    // finishing run on the centre row out to `tip` (0: no run).
    const struct {
        int rx, ry;
        Offsets steps;
        int tip;
    } cases[] = {
        {1, 1, {{0, 1}, {1, 0}}, 0},
        {2, 1, {{0, 1}, {1, 1}, {2, 0}}, 0},
        {1, 2, {{0, 2}, {1, 1}, {1, 0}}, 0},
        {3, 2, {{0, 2}, {1, 2}, {2, 1}, {3, 0}}, 0},
        {4, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {4, 0}}, 0},
        {5, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}}, 5},
        {6, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}}, 6},
        {3, 3, {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {3, 0}}, 0},
        {5, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {5, 1}, {5, 0}}, 0},
    };
    for (const auto& c : cases) {
        Pixels expected;
        for (auto [i, j] : c.steps)
            for (int sx : {-1, 1})
                for (int sy : {-1, 1})
                    expected.insert({64 + sx * i, 32 + sy * j});
        if (c.tip)
            expected.insert({{64 + c.tip, 32}, {64 - c.tip, 32}});
        draw_ellipse(64, 32, static_cast<uint8_t>(c.rx), static_cast<uint8_t>(c.ry));
        EXPECT_EQ(test::dark_pixels(), expected) << "rx " << c.rx << ", ry " << c.ry;
    }
}

TEST(Ellipse, PixelsOfParticularEllipses)
{
    Pixels column20;
    for (int y = 18; y <= 22; y++)
        column20.insert({20, y});
    const struct {
        uint16_t x, y;
        uint8_t rx, ry;
        Pixels pixels;
    } cases[] = {
        {20, 20, 3, 0, row(20, 17, 23)},
        {20, 20, 0, 2, column20},
        {40, 30, 5, 1, ref::unite({row(29, 37, 43), row(31, 37, 43), {{35, 30}, {36, 30}, {44, 30}, {45, 30}}})},
        // Both radii 0: the centre alone, and the call ends.
        {20, 20, 0, 0, {{20, 20}}},
        {0, 0, 0, 0, {{0, 0}}},
        {200, 20, 0, 0, {}},
    };
    for (const auto& c : cases) {
        draw_ellipse(c.x, c.y, c.rx, c.ry);
        EXPECT_EQ(test::dark_pixels(), c.pixels)
            << c.x << ", " << c.y << ", rx " << int(c.rx) << ", ry " << int(c.ry);
    }
}

TEST(Ellipse, VectorScreenEllipse)
{
    draw_ellipse(80, 40, 30, 10);
    const Pixels pixels = test::dark_pixels();
    EXPECT_EQ(pixels.size(), 128u);
    EXPECT_EQ(bounds(pixels), (Bounds{50, 110, 30, 50}));
}

TEST(Ellipse, CentreTakenMod256)
{
    const struct {
        uint16_t wide_x, wide_y, x, y;
    } cases[] = {
        {300, 30, 44, 30},
        {30, 300, 30, 44},
        {300, 300, 44, 44},
        {65535, 20, 255, 20}, // only the right half shows, wrapped to 0..
        {256 * 7 + 100, 256 * 3 + 60, 100, 60},
    };
    for (const auto& c : cases) {
        draw_ellipse(c.x, c.y, 12, 5);
        const Pixels narrow = test::dark_pixels();
        ASSERT_FALSE(narrow.empty());
        draw_ellipse(c.wide_x, c.wide_y, 12, 5);
        EXPECT_EQ(test::dark_pixels(), narrow) << c.wide_x << ", " << c.wide_y;
    }
}

TEST(Ellipse, EqualRadiiDrawTheCircle)
{
    // Centres on, at and past the edges, so that every part of the large
    // outlines (wrapped or not) comes onto the glass for some centre.
    for (uint8_t x : {0, 40, 64, 127, 180, 250})
        for (uint8_t y : {0, 32, 63, 128, 220})
            for (int r = 1; r <= 255; r++) {
                draw_circle(x, y, static_cast<uint8_t>(r));
                const ref::Bytes circle = ref::snapshot();
                draw_ellipse(x, y, static_cast<uint8_t>(r), static_cast<uint8_t>(r));
                ASSERT_EQ(ref::snapshot(), circle) << int(x) << ", " << int(y) << ", r " << r;
            }
}

} // namespace
