// Straight lines, one pixel wide, both ends included.
//
// The general case steps from the start pixel to the end pixel with strict
// error tests, so where the ideal line passes half-way between two pixels
// the choice follows the direction of travel: a line and its reverse may
// differ. That is kept as it is; pictures drawn with it depend on it.
#include "graphics/lcd.h"
#include "graphics/plot.h"
#include "graphics/span.h"

#include <cstdlib>

namespace {

void step_line(int x, int y, int x1, int y1, bool dark)
{
    const int dx = std::abs(x1 - x);
    const int dy = std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1;
    const int sy = y < y1 ? 1 : -1;
    int16_t err = static_cast<int16_t>(dx - dy);

    for (;;) {
        lcd_plot(static_cast<uint8_t>(x), static_cast<uint8_t>(y), dark);
        if (x == x1 && y == y1)
            return;
        const int16_t e2 = static_cast<int16_t>(2 * err);
        if (e2 > -dy) {
            err = static_cast<int16_t>(err - dy);
            x += sx;
        }
        if (e2 < dx) {
            err = static_cast<int16_t>(err + dx);
            y += sy;
        }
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
    } else {
        step_line(x0, y0, x1, y1, dark);
    }
}
