// The vector screen: the one frame drawn with pen colour 0 after power-on
// and the picture of every frame after it.
#include "demo/demo.h"
#include "graphics/lcd.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

namespace {

using Pixels = std::set<test::Pixel>;

Pixels box(int x0, int y0, int x1, int y1)
{
    Pixels p;
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++)
            p.insert({x, y});
    return p;
}
Pixels minus(const Pixels& a, const Pixels& b)
{
    Pixels d;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(d, d.end()));
    return d;
}
Pixels both(const Pixels& a, const Pixels& b)
{
    Pixels d;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(d, d.end()));
    return d;
}
bool within(const Pixels& part, const Pixels& whole)
{
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// What a drawing sets on its own, on a clear screen with pen colour 1. The
// framebuffer and drawing state are kept.
Pixels drawn_alone(const std::function<void()>& draw)
{
    std::vector<uint8_t> saved(framebuffer, framebuffer + sizeof framebuffer);
    const int8_t pen = PenColor;
    LCD_ClearScreen();
    LCD_SetPenColor(1);
    draw();
    const Pixels p = test::dark_pixels();
    std::copy(saved.begin(), saved.end(), framebuffer);
    PenColor = pen;
    return p;
}

Pixels lines_to(std::initializer_list<int> rows)
{
    return drawn_alone([&] {
        for (int row : rows)
            LCD_DrawLine(0, 0, 127, static_cast<uint8_t>(row));
    });
}

const Pixels TallRect = box(110, 20, 120, 60);
const Pixels TallInterior = box(111, 21, 119, 59);
const Pixels TallBorder = minus(TallRect, TallInterior);
const Pixels ClearedInterior = box(15, 23, 37, 37);
const Pixels ThickBorder = minus(box(12, 20, 40, 40), ClearedInterior);
const Pixels FlatBorder = minus(box(30, 50, 60, 60), box(31, 51, 59, 59));

class Vector : public testing::Test {
protected:
    void SetUp() override { test::power_on(); }
};

TEST_F(Vector, FirstFrameAfterPowerOnDrawsTheFanAndTallBorderClear)
{
    ASSERT_EQ(PenColor, 0);
    DemoVector();
    const Pixels first = test::dark_pixels();
    DemoVector();
    const Pixels later = test::dark_pixels();

    // The fill comes before the fan, so the three lower lines cut through it.
    const Pixels cut = both(TallInterior, lines_to({32, 48, 63}));
    EXPECT_EQ(cut.size(), 27u);
    EXPECT_EQ(both(first, TallInterior), minus(TallInterior, cut));
    // Of the border only the ellipse's right tip, drawn later in pen 1, shows.
    const Pixels tip = both(TallBorder, drawn_alone([] { LCD_DrawEllipse(80, 40, 30, 10); }));
    EXPECT_TRUE(within(tip, box(110, 39, 110, 41)));
    EXPECT_EQ(both(first, TallBorder), tip);

    // Everything else is as in every later frame.
    EXPECT_TRUE(within(first, later));
    const Pixels missing = minus(later, first);
    EXPECT_FALSE(missing.empty());
    Pixels pen_zero_steps = lines_to({0, 16, 32, 48, 63});
    pen_zero_steps.insert(TallBorder.begin(), TallBorder.end());
    EXPECT_TRUE(within(missing, pen_zero_steps));
}

TEST_F(Vector, LaterFramesShowEveryShape)
{
    LCD_SetPenColor(1); // as any view leaves it
    test::fill_framebuffer(0xA5);
    DemoVector();
    const Pixels picture = test::dark_pixels();

    EXPECT_TRUE(within(TallRect, picture));
    EXPECT_TRUE(within(ThickBorder, picture));
    EXPECT_TRUE(both(picture, ClearedInterior).empty()) << "filled with 0 over the circle and the fan";
    EXPECT_TRUE(within(FlatBorder, picture));
    EXPECT_TRUE(within(minus(lines_to({0, 16, 32, 48, 63}), ClearedInterior), picture));
    const Pixels points = {
        {63, 0}, {63, 62}, {94, 31},          // the large circle; its left point lies in the cleared box
        {8, 45}, {8, 55}, {3, 50}, {13, 50},  // the small circle
        {50, 40}, {110, 40}, {80, 30}, {80, 50}, // the ellipse
    };
    EXPECT_TRUE(within(points, picture));
    EXPECT_FALSE(test::pixel(32, 31));
    // The flat rectangle keeps what lay inside it: the large circle's arc.
    const Pixels circle = drawn_alone([] { LCD_DrawCircle(63, 31, 31); });
    const Pixels flat_inside = box(31, 51, 59, 59);
    EXPECT_FALSE(both(circle, flat_inside).empty());
    EXPECT_EQ(both(picture, flat_inside), both(circle, flat_inside));

    // And nothing else: the picture is its shapes in their order, the cleared
    // box taking out what was drawn before it.
    Pixels whole = TallRect;
    for (const Pixels& shape : {lines_to({0, 16, 32, 48, 63}), circle,
                                drawn_alone([] { LCD_DrawCircle(8, 50, 5); }),
                                drawn_alone([] { LCD_DrawEllipse(80, 40, 30, 10); })})
        whole.insert(shape.begin(), shape.end());
    whole = minus(whole, ClearedInterior);
    whole.insert(ThickBorder.begin(), ThickBorder.end());
    whole.insert(FlatBorder.begin(), FlatBorder.end());
    EXPECT_TRUE(picture == whole) << minus(picture, whole).size() << " pixels too many, " << minus(whole, picture).size()
                              << " missing";

    EXPECT_EQ(PenColor, 1);
    EXPECT_EQ(FillColor, -1);
}

TEST_F(Vector, SamePictureWhateverWasThere)
{
    LCD_SetPenColor(1);
    DemoVector();
    const std::vector<uint8_t> clean(framebuffer, framebuffer + sizeof framebuffer);
    for (uint8_t before : {0x00, 0xFF, 0x5A}) {
        SCOPED_TRACE(before);
        test::fill_framebuffer(before);
        DemoVector();
        EXPECT_TRUE(std::equal(clean.begin(), clean.end(), framebuffer));
    }
}

} // namespace
