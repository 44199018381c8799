// Circle and ellipse outlines, one pixel wide, axes parallel to the edges.
//
// Every point is the centre plus or minus an offset, reduced mod 256 before
// the glass test: a shape that reaches far enough past an edge comes back on
// the other side, as the pictures drawn with them expect.
#include "graphics/lcd.h"
#include "graphics/plot.h"

namespace {

void plot_at(int x, int y, bool dark)
{
    lcd_plot(static_cast<uint8_t>(x), static_cast<uint8_t>(y), dark);
}

void plot_octants(int x, int y, int i, int j, bool dark)
{
    plot_at(x + i, y + j, dark);
    plot_at(x - i, y + j, dark);
    plot_at(x + i, y - j, dark);
    plot_at(x - i, y - j, dark);
    plot_at(x + j, y + i, dark);
    plot_at(x - j, y + i, dark);
    plot_at(x + j, y - i, dark);
    plot_at(x - j, y - i, dark);
}

void plot_quadrants(int x, int y, int i, int j, bool dark)
{
    plot_at(x + i, y + j, dark);
    plot_at(x - i, y + j, dark);
    plot_at(x - i, y - j, dark);
    plot_at(x + i, y - j, dark);
}

} // namespace

void LCD_DrawCircle(uint8_t x, uint8_t y, uint8_t r)
{
    const bool dark = PenColor != 0;
    plot_at(x, y + r, dark);
    plot_at(x, y - r, dark);
    plot_at(x + r, y, dark);
    plot_at(x - r, y, dark);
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
        plot_octants(x, y, i, j, dark);
        if (j <= i)
            return;
        f += 2 * i + 1;
    }
}

void LCD_DrawEllipse(uint16_t x, uint16_t y, uint8_t rx, uint8_t ry)
{
    const bool dark = PenColor != 0;
    const int cx = x % 256;
    const int cy = y % 256;
    // Squared radii up to 255 make the doubled error term approach 1e8.
    const int32_t a2 = int32_t{rx} * rx;
    const int32_t b2 = int32_t{ry} * ry;
    int32_t i = 0;
    int32_t j = ry;
    int32_t err = b2 - (2 * j - 1) * a2;

    do {
        plot_quadrants(cx, cy, i, j, dark);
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
    while (i < rx) {
        i++;
        plot_at(cx + i, cy, dark);
        plot_at(cx - i, cy, dark);
    }
}
