// Straight lines, one pixel wide, both ends included.
//
// The general case steps from the start pixel to the end pixel with strict
// error tests, so where the ideal line passes half-way between two pixels
// the choice follows the direction of travel: a line and its reverse may
// differ. That is kept as it is; pictures drawn with it depend on it.
//
// With these tests every step moves along the longer axis, and along the
// shorter one when the error says so; the line has max(dx, dy) + 1 pixels.
// So the stepping is written once per major axis, with that axis's test left
// out. Both coordinates move monotonically, so the pixels on the glass are
// one unbroken stretch of the line: it is stepped unplotted up to the first
// of them and ends at the first step off the glass after it, and in between
// needs no glass test but when the minor coordinate moves.
#include "graphics/lcd.h"
#include "graphics/plot.h"
#include "graphics/span.h"

#include <cstdlib>

namespace {

struct Line {
    int x, y;   // current pixel, always between the two ends
    int err;    // error term of the stepping, within +-381
    int dx, dy; // distances, 0..255
    int sx, sy; // +1 or -1
    int steps;  // steps left to the end pixel
};

bool on_glass(int x, int y)
{
    return x < LcdColumns && y < LcdRows;
}

// x moves every step (dx >= dy).
void step_x_major(Line& l)
{
    const int e2 = 2 * l.err;
    l.err -= l.dy;
    l.x += l.sx;
    if (e2 < l.dx) {
        l.err += l.dx;
        l.y += l.sy;
    }
}

// y moves every step (dy > dx).
void step_y_major(Line& l)
{
    const int e2 = 2 * l.err;
    if (e2 > -l.dy) {
        l.err -= l.dy;
        l.x += l.sx;
    }
    l.err += l.dx;
    l.y += l.sy;
}

// Up to the first pixel on the glass; false when there is none.
template <void Step(Line&)> bool reach_glass(Line& l)
{
    while (!on_glass(l.x, l.y)) {
        if (l.steps == 0)
            return false;
        Step(l);
        l.steps--;
    }
    return true;
}

template <bool Dark> void apply(uint8_t& byte, uint8_t bit)
{
    if (Dark)
        byte |= bit;
    else
        byte &= static_cast<uint8_t>(~bit);
}

// Each pixel is its own byte: one column further every step.
template <bool Dark> void x_major(Line l)
{
    if (!reach_glass<step_x_major>(l))
        return;
    const int room = l.sx > 0 ? LcdColumns - 1 - l.x : l.x; // steps before x leaves
    int n = l.steps < room ? l.steps : room;
    uint8_t* column = framebuffer + l.x * LcdPages;
    const int column_step = l.sx * LcdPages;
    unsigned y = static_cast<unsigned>(l.y);
    unsigned page = y / LcdPageRows;
    uint8_t bit = static_cast<uint8_t>(1u << (y % LcdPageRows));
    apply<Dark>(column[page], bit);
    for (; n > 0; n--) {
        const int e2 = 2 * l.err;
        l.err -= l.dy;
        column += column_step;
        if (e2 < l.dx) {
            l.err += l.dx;
            y += static_cast<unsigned>(l.sy);
            if (y >= LcdRows)
                return;
            page = y / LcdPageRows;
            bit = static_cast<uint8_t>(1u << (y % LcdPageRows));
        }
        apply<Dark>(column[page], bit);
    }
}

// One row further every step, one column now and then.
template <bool Dark> void y_major(Line l)
{
    if (!reach_glass<step_y_major>(l))
        return;
    const int room = l.sy > 0 ? LcdRows - 1 - l.y : l.y; // steps before y leaves
    int n = l.steps < room ? l.steps : room;
    unsigned x = static_cast<unsigned>(l.x);
    unsigned y = static_cast<unsigned>(l.y);
    uint8_t* column = framebuffer + x * LcdPages;
    apply<Dark>(column[y / LcdPageRows], static_cast<uint8_t>(1u << (y % LcdPageRows)));
    for (; n > 0; n--) {
        const int e2 = 2 * l.err;
        if (e2 > -l.dy) {
            l.err -= l.dy;
            x += static_cast<unsigned>(l.sx);
            if (x >= LcdColumns)
                return;
            column += l.sx * LcdPages;
        }
        l.err += l.dx;
        y += static_cast<unsigned>(l.sy);
        apply<Dark>(column[y / LcdPageRows], static_cast<uint8_t>(1u << (y % LcdPageRows)));
    }
}

template <bool Dark> void step_line(int x0, int y0, int x1, int y1)
{
    Line l;
    l.x = x0;
    l.y = y0;
    l.dx = std::abs(x1 - x0);
    l.dy = std::abs(y1 - y0);
    l.sx = x0 < x1 ? 1 : -1;
    l.sy = y0 < y1 ? 1 : -1;
    l.err = l.dx - l.dy;
    if (l.dx >= l.dy) {
        l.steps = l.dx;
        x_major<Dark>(l);
    } else {
        l.steps = l.dy;
        y_major<Dark>(l);
    }
}

} // namespace

void LCD_DrawLine(uint8_t x0, uint8_t y0, uint8_t x1, uint8_t y1)
{
    const bool dark = PenColor != 0;
    if (y0 == y1) {
        if (x0 < x1)
            lcd_row_run(x0, x1, y0, dark);
        else
            lcd_row_run(x1, x0, y0, dark);
    } else if (x0 == x1) {
        if (y0 < y1)
            lcd_column_run(x0, y0, y1, dark);
        else
            lcd_column_run(x0, y1, y0, dark);
    } else if (dark) {
        step_line<true>(x0, y0, x1, y1);
    } else {
        step_line<false>(x0, y0, x1, y1);
    }
}
