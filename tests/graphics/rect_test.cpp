// Rectangles: border and interior, the three fill modes, signed border tests,
// corners never swapped, boxes past the glass and up to coordinate 255.
#include "graphics/lcd.h"
#include "shape_reference.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using test::Pixel;
using ref::Pixels;

using ref::box;
using ref::minus;

// Lets the table join two sets without writing the braces that the list version in ref needs.
Pixels unite(const Pixels& a, const Pixels& b)
{
    return ref::unite({a, b});
}

// One call with the pixels it must turn dark and those it must turn light. A pixel in neither set
// has to survive, which is how the fill values that keep the interior are checked.
struct RectCase {
    const char* what;
    uint8_t x0, y0, x1, y1, w;
    int8_t pen, fill;
    Pixels set, cleared; // every other pixel keeps its value
};

const std::vector<RectCase>& rect_cases()
{
    // A row is border when y < y0 + w or y > y1 - w, and columns follow the same rule. For 2..6
    // with width 2 that is below 4 or above 4, which leaves (4, 4) as the whole interior. For rows
    // 0..3 with width 2 it is below 2 or above 1, so nothing is left inside. For rows 0..5 with
    // width 10, y1 - w is -5 and every row is border; held in an unsigned byte it would be 251.
    static const std::vector<RectCase> cases = {
        {"outline", 2, 2, 6, 5, 1, 1, -1, minus(box(2, 2, 6, 5), box(3, 3, 5, 4)), {}},
        {"no border, filled", 2, 2, 6, 5, 0, 0, 1, box(2, 2, 6, 5), {}},
        {"no border, kept", 2, 2, 6, 5, 0, 1, -1, {}, {}},
        {"no border, kept, pen 0", 2, 2, 6, 5, 0, 0, -1, {}, {}},
        {"width 2, cleared inside", 2, 2, 6, 6, 2, 1, 0, minus(box(2, 2, 6, 6), {{4, 4}}), {{4, 4}}},
        {"vector screen, fill 0", 12, 20, 40, 40, 3, 1, 0, minus(box(12, 20, 40, 40), box(15, 23, 37, 37)),
         box(15, 23, 37, 37)},
        {"pen 0, fill 1", 110, 20, 120, 60, 1, 0, 1, box(111, 21, 119, 59),
         minus(box(110, 20, 120, 60), box(111, 21, 119, 59))},
        {"pen 0, fill 0", 10, 10, 20, 20, 2, 0, 0, {}, box(10, 10, 20, 20)},
        {"pen 0, fill -1", 10, 10, 20, 20, 2, 0, -1, {}, minus(box(10, 10, 20, 20), box(12, 12, 18, 18))},
        {"pen 2, fill 2: fill 2 keeps", 10, 10, 20, 20, 2, 2, 2, minus(box(10, 10, 20, 20), box(12, 12, 18, 18)), {}},
        {"pen -1, fill 1", 10, 10, 20, 20, 2, -1, 1, box(10, 10, 20, 20), {}},
        {"fill 127 keeps", 10, 10, 20, 20, 1, 1, 127, minus(box(10, 10, 20, 20), box(11, 11, 19, 19)), {}},
        {"twice the width = the rows: all border", 0, 0, 5, 3, 2, 1, 0, box(0, 0, 5, 3), {}},
        {"twice the width = the columns: all border", 0, 0, 3, 9, 2, 1, 0, box(0, 0, 3, 9), {}},
        {"width past both sides", 0, 0, 9, 9, 200, 1, 0, box(0, 0, 9, 9), {}},
        // y1 - w and x1 - w below 0 do not wrap round to large rows or columns.
        {"wide and low, width past the rows", 0, 0, 40, 5, 10, 1, 0, box(0, 0, 40, 5), {}},
        {"tall and narrow, width past the columns", 0, 0, 5, 60, 10, 1, 0, box(0, 0, 5, 60), {}},
        {"width 255 from 255", 0, 0, 9, 9, 255, 1, 0, box(0, 0, 9, 9), {}},
        {"single pixel, width 1", 7, 7, 7, 7, 1, 1, 0, {{7, 7}}, {}},
        {"single pixel, width 0, fill 1", 7, 7, 7, 7, 0, 0, 1, {{7, 7}}, {}},
        {"single pixel, width 0, fill 0", 7, 7, 7, 7, 0, 1, 0, {}, {{7, 7}}},
        {"single pixel, width 0, fill -1", 7, 7, 7, 7, 0, 1, -1, {}, {}},
        {"past the corner", 120, 60, 130, 70, 1, 1, 1, box(120, 60, 127, 63), {}},
        {"past the corner, fill 0", 120, 60, 130, 70, 1, 1, 0, unite(box(120, 60, 120, 70), box(120, 60, 130, 60)), box(121, 61, 127, 63)},
        {"right of the left corner", 6, 2, 2, 5, 1, 1, 1, {}, {}},
        {"below the bottom corner", 2, 5, 6, 2, 1, 1, 1, {}, {}},
        {"both swapped", 6, 5, 2, 2, 0, 1, 1, {}, {}},
        // Boxes that end at 255 end there.
        {"to 255, 255", 100, 40, 255, 255, 1, 1, 0, unite(box(100, 40, 100, 255), box(100, 40, 255, 40)), box(101, 41, 127, 63)},
        {"row 255", 0, 255, 255, 255, 0, 1, 1, {}, {}},
        {"column 255", 255, 0, 255, 255, 3, 1, 1, {}, {}},
        {"whole space", 0, 0, 255, 255, 0, 1, 1, box(0, 0, 127, 63), {}},
    };
    return cases;
}

TEST(Rect, BorderAndInteriorOfEachCase)
{
    // The fixed seed repeats the same noise in every run, while sharing one generator gives each
    // case its own.
    std::mt19937 rng(1604);
    for (const RectCase& c : rect_cases()) {
        SCOPED_TRACE(c.what);
        // Noise has both dark and light pixels, so a wrongly set, cleared or kept pixel can show
        // up. It replaces the whole framebuffer, and pen and fill are set below, so a case does
        // not depend on the one before it.
        ref::restore(ref::noise(rng));
        // This must be worked out before the rectangle is drawn, since it starts from the noise
        // now in the framebuffer. Parts beyond the glass are already missing from the sets,
        // because box stops at column 127 and row 63.
        const Pixels expected = unite(minus(test::dark_pixels(), c.cleared), c.set);
        LCD_SetPenColor(c.pen);
        LCD_SetFillColor(c.fill);
        LCD_DrawRect(c.x0, c.y0, c.x1, c.y1, c.w);
        EXPECT_EQ(test::dark_pixels(), expected);
    }
}

} // namespace
