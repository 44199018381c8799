// Circle and ellipse outlines, one pixel wide, axes parallel to the edges.
//
// Every point is the centre plus or minus an offset, reduced mod 256 before
// the glass test: a shape that reaches far enough past an edge comes back on
// the other side, as the pictures drawn with them expect.
//
// The mirrored points of a step share their rows and columns, so each row
// and each column is reduced and tested once per step. A row or column off
// the glass gets an empty mask instead of a branch: its points are written
// with no bits into a byte of the glass, which leaves that byte as it was.
#include "graphics/lcd.h"
#include "graphics/plot.h"

namespace {

struct Row {
    uint8_t page;
    uint8_t bit; // 0 off the glass
};

struct Column {
    uint16_t offset; // of the column's first byte
    uint8_t mask;    // 0xFF on the glass, 0 off it
};

Row row_at(int y)
{
    const auto row = static_cast<uint8_t>(y);
    if (row >= LcdRows)
        return {0, 0};
    return {static_cast<uint8_t>(row / LcdPageRows), static_cast<uint8_t>(1u << (row % LcdPageRows))};
}

Column column_at(int x)
{
    const auto column = static_cast<uint8_t>(x);
    if (column >= LcdColumns)
        return {0, 0};
    return {static_cast<uint16_t>(column * LcdPages), 0xFF};
}

template <bool Dark> void plot(Column c, Row r)
{
    uint8_t& byte = framebuffer[c.offset + r.page];
    const auto bits = static_cast<uint8_t>(c.mask & r.bit);
    if (Dark)
        byte |= bits;
    else
        byte &= static_cast<uint8_t>(~bits);
}

template <bool Dark> void plot_at(int x, int y)
{
    plot<Dark>(column_at(x), row_at(y));
}

// The four points (x +- i, y +- j).
template <bool Dark> void plot_quadrants(int x, int y, int i, int j)
{
    const Column right = column_at(x + i), left = column_at(x - i);
    const Row below = row_at(y + j), above = row_at(y - j);
    plot<Dark>(right, below);
    plot<Dark>(left, below);
    plot<Dark>(left, above);
    plot<Dark>(right, above);
}

// The eight points (x +- i, y +- j) and (x +- j, y +- i). All in one colour,
// so the order they are written in makes no difference.
template <bool Dark> void plot_octants(int x, int y, int i, int j)
{
    plot_quadrants<Dark>(x, y, i, j);
    plot_quadrants<Dark>(x, y, j, i);
}

template <bool Dark> void circle(int x, int y, int r)
{
    plot_at<Dark>(x, y + r);
    plot_at<Dark>(x, y - r);
    plot_at<Dark>(x + r, y);
    plot_at<Dark>(x - r, y);
    if (r == 0)
        return;

    int f = 1 - r;
    int ddy = -2 * r;
    int i = 0;
    int j = r;
    for (;;) {
        if (f >= 0) {
            j--;
            ddy += 2;
            f += ddy;
        }
        i++;
        plot_octants<Dark>(x, y, i, j);
        if (j <= i)
            return;
        f += 2 * i + 1;
    }
}

template <bool Dark> void ellipse(int cx, int cy, int rx, int ry)
{
    // Squared radii up to 255 make the doubled error term approach 1e8.
    const int32_t a2 = int32_t{rx} * rx;
    const int32_t b2 = int32_t{ry} * ry;
    int32_t i = 0;
    int32_t j = ry;
    int32_t err = b2 - (2 * j - 1) * a2;

    do {
        plot_quadrants<Dark>(cx, cy, i, j);
        const int32_t e2 = 2 * err;
        const int32_t i_before = i;
        const int32_t j_before = j;
        if (e2 < (2 * i + 1) * b2) {
            i++;
            err += (2 * i + 1) * b2;
        }
        if (e2 > -(2 * j - 1) * a2) {
            j--;
            err -= (2 * j - 1) * a2;
        }
        // A step that moves neither offset leaves every term as it was and
        // would repeat for ever; only both radii 0 come to that, after the
        // centre has been plotted.
        if (i == i_before && j == j_before)
            break;
    } while (j >= 0);

    // The quadrant can run out of rows before it reaches the tips of a flat
    // ellipse; the tips lie on the centre row.
    const Row centre = row_at(cy);
    while (i < rx) {
        i++;
        plot<Dark>(column_at(cx + i), centre);
        plot<Dark>(column_at(cx - i), centre);
    }
}

} // namespace

void LCD_DrawCircle(uint8_t x, uint8_t y, uint8_t r)
{
    if (PenColor != 0)
        circle<true>(x, y, r);
    else
        circle<false>(x, y, r);
}

void LCD_DrawEllipse(uint16_t x, uint16_t y, uint8_t rx, uint8_t ry)
{
    if (PenColor != 0)
        ellipse<true>(x % LcdPositions, y % LcdPositions, rx, ry);
    else
        ellipse<false>(x % LcdPositions, y % LcdPositions, rx, ry);
}
