// All four shapes against the pixel-by-pixel reference, and the pen colours.
#include "graphics/lcd.h"
#include "shape_reference.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A coordinate: anywhere in 0..255 or, mostly, near the glass.
uint8_t coordinate(std::mt19937& rng, int glass)
{
    // Two draws in three fall in 0..glass + 15, which is 0..143 for columns and 0..79 for rows, so
    // many shapes cross the edge. Both ranges fit in a byte, and the cast loses nothing.
    return static_cast<uint8_t>(rng() % 3 == 0 ? rng() % 256 : rng() % (glass + 16));
}

uint8_t radius(std::mt19937& rng)
{
    // Half the radii are below 40, and the rest go up to 255, where shapes leave the glass and
    // their coordinates wrap mod 256.
    return static_cast<uint8_t>(rng() % 2 == 0 ? rng() % 256 : rng() % 40);
}

int8_t colour(std::mt19937& rng)
{
    // Includes both ends of int8_t: a pen draws dark for each value but 0, whereas a fill acts
    // only for 0 and 1.
    constexpr int8_t colours[] = {0, 1, 2, -1, 127, -128};
    return colours[rng() % std::size(colours)];
}

// Runs `draw` with the framebuffer starting from noise and compares the
// result with the reference's plots applied to the same noise.
void expect_as_reference(std::mt19937& rng, const std::function<void()>& draw, const ref::Recorder& reference,
                         const std::string& call)
{
    // The starting bytes are kept because drawing overwrites the framebuffer and the reference
    // needs the same background.
    const ref::Bytes before = ref::noise(rng);
    ref::restore(before);
    draw();
    // A failed ASSERT returns from this helper only, so the calling loop goes on with its next
    // shape. The text in call lists the arguments needed to repeat the failure.
    ASSERT_EQ(ref::snapshot(), reference.applied_to(before)) << call;
}

constexpr int Calls = 3000;

TEST(ShapesAsReference, Lines)
{
    std::mt19937 rng(11);
    for (int n = 0; n < Calls; n++) {
        const uint8_t x0 = coordinate(rng, 128), y0 = coordinate(rng, 64);
        // A quarter of them horizontal or vertical runs.
        const uint8_t x1 = rng() % 8 == 0 ? x0 : coordinate(rng, 128);
        const uint8_t y1 = rng() % 8 == 0 ? y0 : coordinate(rng, 64);
        const int8_t pen = colour(rng);
        // The drawing call reads its colour from the global state while the reference takes it as
        // an argument, so both must get the same pen. The same goes for the tests below.
        LCD_SetPenColor(pen);
        // The drawing is passed as a function because it may run only after the helper has put the
        // noise in place.
        expect_as_reference(
            rng, [&] { LCD_DrawLine(x0, y0, x1, y1); }, ref::line(x0, y0, x1, y1, pen),
            testing::PrintToString(std::vector<int>{x0, y0, x1, y1, pen}));
    }
}

TEST(ShapesAsReference, Circles)
{
    std::mt19937 rng(12);
    for (int n = 0; n < Calls; n++) {
        const uint8_t x = coordinate(rng, 128), y = coordinate(rng, 64), r = radius(rng);
        const int8_t pen = colour(rng);
        LCD_SetPenColor(pen);
        expect_as_reference(
            rng, [&] { LCD_DrawCircle(x, y, r); }, ref::circle(x, y, r, pen),
            testing::PrintToString(std::vector<int>{x, y, r, pen}));
    }
}

TEST(ShapesAsReference, Ellipses)
{
    std::mt19937 rng(13);
    for (int n = 0; n < Calls; n++) {
        // The centre is 16 bits wide here, and one in four takes any such value. The reference
        // reduces it mod 256, so x = 300 must draw as x = 44.
        const uint16_t x = static_cast<uint16_t>(rng() % 4 == 0 ? rng() : coordinate(rng, 128));
        const uint16_t y = static_cast<uint16_t>(rng() % 4 == 0 ? rng() : coordinate(rng, 64));
        // A zero radius is made more frequent because it is a case of its own: with rx 0 the shape
        // is a column, with ry 0 a row, and with both 0 a single pixel.
        const uint8_t rx = rng() % 16 == 0 ? 0 : radius(rng);
        const uint8_t ry = rng() % 16 == 0 ? 0 : radius(rng);
        const int8_t pen = colour(rng);
        LCD_SetPenColor(pen);
        expect_as_reference(
            rng, [&] { LCD_DrawEllipse(x, y, rx, ry); }, ref::ellipse(x, y, rx, ry, pen),
            testing::PrintToString(std::vector<int>{x, y, rx, ry, pen}));
    }
}

TEST(ShapesAsReference, Rectangles)
{
    std::mt19937 rng(14);
    for (int n = 0; n < Calls; n++) {
        uint8_t x0 = coordinate(rng, 128), y0 = coordinate(rng, 64);
        uint8_t x1 = coordinate(rng, 128), y1 = coordinate(rng, 64);
        if (rng() % 8 != 0) { // mostly in order; swapped ones draw nothing
            if (x0 > x1)
                std::swap(x0, x1);
            if (y0 > y1)
                std::swap(y0, y1);
        }
        const uint32_t kind = rng() % 4;
        // A quarter of the widths span 0..255 and a quarter 0..39, which often leave no interior;
        // the other half are 0..5, so that the fill gets tested too.
        const uint8_t w = static_cast<uint8_t>(kind == 0 ? rng() % 256 : kind == 1 ? rng() % 40 : rng() % 6);
        const int8_t pen = colour(rng), fill = colour(rng);
        LCD_SetPenColor(pen);
        LCD_SetFillColor(fill);
        expect_as_reference(
            rng, [&] { LCD_DrawRect(x0, y0, x1, y1, w); }, ref::rect(x0, y0, x1, y1, w, pen, fill),
            testing::PrintToString(std::vector<int>{x0, y0, x1, y1, w, pen, fill}));
    }
}

// Pen 0 clears exactly what pen 1 sets and keeps every other pixel; every
// nonzero pen sets those pixels.
TEST(PenColour, ClearsWhatItSetsAndNothingElse)
{
    const struct {
        const char* what;
        std::function<void()> draw;
    } shapes[] = {
        {"line", [] { LCD_DrawLine(250, 10, 5, 40); }},
        {"run", [] { LCD_DrawLine(3, 17, 120, 17); }},
        {"column", [] { LCD_DrawLine(9, 60, 9, 2); }},
        {"circle", [] { LCD_DrawCircle(63, 31, 31); }},
        {"ellipse", [] { LCD_DrawEllipse(80, 40, 30, 10); }},
        {"flat ellipse", [] { LCD_DrawEllipse(40, 30, 5, 1); }},
        {"rect outline", [] { LCD_DrawRect(5, 3, 100, 50, 3); }},
    };
    std::mt19937 rng(15);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // With fill -1 the interior is not plotted. Fill 0 or 1 would change pixels whatever the
        // pen is, and the rectangle would break the rule tested here.
        LCD_SetFillColor(-1);
        LCD_ClearScreen();
        LCD_SetPenColor(1);
        shape.draw();
        // Drawn with pen 1 on a blank framebuffer, the shape is its own mask: a 1 bit for each
        // pixel it touches.
        const ref::Bytes drawn = ref::snapshot();

        const ref::Bytes before = ref::noise(rng);
        ref::Bytes set = before, cleared = before;
        // The mask gives both expected results without the reference. With 0x0F before and 0x3C
        // drawn, set is 0x3F and cleared is 0x03.
        for (size_t i = 0; i < before.size(); i++) {
            set[i] = static_cast<uint8_t>(before[i] | drawn[i]);
            cleared[i] = static_cast<uint8_t>(before[i] & ~drawn[i]);
        }
        for (int8_t pen : {0, 1, 2, -1, -128}) {
            // Each pen starts from the same noise, so the result of one does not carry over to the
            // next.
            ref::restore(before);
            LCD_SetPenColor(pen);
            shape.draw();
            EXPECT_EQ(ref::snapshot(), pen == 0 ? cleared : set) << "pen " << int(pen);
        }
    }
}

} // namespace
