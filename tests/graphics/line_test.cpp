// Lines: the cases in their order, the direction-dependent tie-break, the
// pixels of a line that leaves the glass, and runs that end at 255.
#include "graphics/lcd.h"
#include "shape_reference.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using test::Pixel;
using Pixels = std::vector<Pixel>;

// Row y from column `from` to column `to`, in that order.
Pixels row(int y, int from, int to)
{
    Pixels p;
    // The end test comes after the push, so both ends are included and from == to gives one pixel.
    for (int x = from;; x += from < to ? 1 : -1) {
        p.push_back({x, y});
        if (x == to)
            return p;
    }
}

// Runs downwards only, both ends included; from > to gives an empty list.
Pixels column(int x, int from, int to)
{
    Pixels p;
    for (int y = from; y <= to; y++)
        p.push_back({x, y});
    return p;
}

Pixels join(std::initializer_list<Pixels> parts)
{
    Pixels all;
    for (const Pixels& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Pixels diagonal(int n) // (0, 0), (1, 1), ...
{
    Pixels p;
    for (int k = 0; k < n; k++)
        p.push_back({k, k});
    return p;
}

// The slope is 16/127, about one row in eight columns. Rows 1 to 15 take eight columns each (row 1
// is 4..11, row 15 is 116..123) and the two end rows take four, so 4 + 120 + 4 = 128 pixels, one
// per column.
Pixels vector_fan_line() // (0, 0) to (127, 16)
{
    Pixels p = row(0, 0, 3);
    for (int y = 1; y <= 15; y++)
        p = join({p, row(y, 8 * y - 4, 8 * y + 3)});
    return join({p, row(16, 124, 127)});
}

struct LineCase {
    // The ends are bytes, as in the drawing call. A byte counter that steps past 255 wraps to 0,
    // which is why the table has runs that end exactly there.
    uint8_t x0, y0, x1, y1;
    Pixels pixels; // on the glass, in the order of stepping
};

const std::vector<LineCase>& line_cases()
{
    // The pairs of reversed lines show the tie-break: at a half-way point the line stays in the
    // row it started from. From (0, 0) to (2, 1), err starts at 2 - 1 = 1 and e2 = 2 is not below
    // dx = 2, so only x steps and (1, 0) is plotted; from (2, 1) back, the same step gives (1, 1).
    // Horizontal and vertical runs are listed in ascending order whichever end comes first,
    // because the reference steps them from the smaller coordinate.
    static const std::vector<LineCase> cases = {
        {5, 9, 5, 9, {{5, 9}}},
        {0, 0, 2, 1, {{0, 0}, {1, 0}, {2, 1}}},
        {2, 1, 0, 0, {{2, 1}, {1, 1}, {0, 0}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
        {1, 4, 0, 0, {{1, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {0, 0, 127, 16, vector_fan_line()},
        {30, 7, 10, 7, row(7, 10, 30)},
        {10, 7, 30, 7, row(7, 10, 30)},
        {10, 50, 10, 20, column(10, 20, 50)},
        {10, 20, 10, 50, column(10, 20, 50)},
        {15, 0, 15, 63, column(15, 0, 63)},
        {120, 60, 140, 70,
         {{120, 60}, {121, 60}, {122, 61}, {123, 61}, {124, 62}, {125, 62}, {126, 63}, {127, 63}}},
        {250, 10, 5, 20,
         join({row(15, 127, 116), row(16, 115, 91), row(17, 90, 67), row(18, 66, 42), row(19, 41, 18),
               row(20, 17, 5)})},
        {0, 64, 127, 64, {}},
        {128, 0, 128, 63, {}},
        // Runs and lines that end at 255 end there.
        {100, 5, 255, 5, row(5, 100, 127)},
        {255, 5, 100, 5, row(5, 100, 127)},
        {5, 40, 5, 255, column(5, 40, 63)},
        {5, 255, 5, 40, column(5, 40, 63)},
        {0, 255, 255, 255, {}},
        {255, 0, 255, 255, {}},
        {255, 255, 255, 255, {}},
        {0, 0, 255, 255, diagonal(64)},
    };
    return cases;
}

TEST(Line, SetsThePixelsOfEachCase)
{
    for (const LineCase& c : line_cases()) {
        SCOPED_TRACE(testing::Message() << "(" << int(c.x0) << ", " << int(c.y0) << ") to (" << int(c.x1)
                                        << ", " << int(c.y1) << ")");
        test::power_on();
        LCD_SetPenColor(1);
        LCD_DrawLine(c.x0, c.y0, c.x1, c.y1);
        // The framebuffer does not show the order of plotting, so the expected pixels are compared
        // as a set.
        EXPECT_EQ(test::dark_pixels(), std::set<Pixel>(c.pixels.begin(), c.pixels.end()));
        // The reference keeps its plots in order, so here the sequence of the table counts too.
        // This ties the reference that other tests rely on to pixels written out by hand.
        EXPECT_EQ(ref::line(c.x0, c.y0, c.x1, c.y1, 1).on_glass(), c.pixels) << "reference";
    }
}

TEST(Line, ReverseDiffersOnlyWhereTheIdealLineIsHalfWay)
{
    // (0, 0)-(2, 1) passes half-way at column 1; a line with no such point
    // sets the same pixels both ways.
    struct {
        // A half-way point needs an even number of steps along the longer axis. (3, 60) to (40, 2)
        // takes 58 rows and is 18.5 columns across after 29 of them, so the directions differ;
        // (10, 13) to (3, 60) takes 47 rows and has no such point.
        uint8_t x0, y0, x1, y1;
        bool same;
    } cases[] = {
        {0, 0, 2, 1, false},
        {0, 0, 4, 1, false},
        {0, 0, 1, 4, false},
        {0, 0, 3, 1, true},
        {0, 0, 4, 4, true},
        {0, 0, 5, 2, true},
        {3, 60, 40, 2, false},
        {10, 13, 3, 60, true},
    };
    for (const auto& c : cases) {
        test::power_on();
        LCD_SetPenColor(1);
        LCD_DrawLine(c.x0, c.y0, c.x1, c.y1);
        const auto forward = test::dark_pixels();
        // The framebuffer is blanked again, or the second line would be merged with the first and
        // hide a difference.
        test::power_on();
        LCD_SetPenColor(1);
        LCD_DrawLine(c.x1, c.y1, c.x0, c.y0);
        EXPECT_EQ(forward == test::dark_pixels(), c.same)
            << "(" << int(c.x0) << ", " << int(c.y0) << ") to (" << int(c.x1) << ", " << int(c.y1) << ")";
    }
}

} // namespace
