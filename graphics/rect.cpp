// Rectangles: a border of w pixels inside the box in the pen colour, the
// interior by the fill mode.
//
// Each pixel is written once, so the box is drawn column by column, each
// column as byte-wide runs: a border column whole, any other as its top
// border, interior and bottom border. The border tests are signed: x0 + w
// may pass 255 and x1 - w may go below 0, and neither wraps.
#include "graphics/lcd.h"
#include "graphics/span.h"

namespace {

constexpr int8_t FillSet = 1;
constexpr int8_t FillClear = 0;

} // namespace

void LCD_DrawRect(uint8_t x0, uint8_t y0, uint8_t x1, uint8_t y1, uint8_t w)
{
    if (y0 > y1 || x0 > x1)
        return;
    const bool pen = PenColor != 0;
    const bool filled = FillColor == FillSet || FillColor == FillClear;
    const bool fill = FillColor == FillSet;
    const int interior_top = y0 + w;
    const int interior_bottom = y1 - w;
    const int right = x1 < LcdColumns ? x1 : LcdColumns - 1;

    for (int x = x0; x <= right; x++) {
        const uint8_t column = static_cast<uint8_t>(x);
        if (x < x0 + w || x > x1 - w) {
            lcd_column_run(column, y0, y1, pen);
            continue;
        }
        lcd_column_run(column, y0, interior_top - 1 < y1 ? interior_top - 1 : y1, pen);
        if (filled)
            lcd_column_run(column, interior_top, interior_bottom, fill);
        lcd_column_run(column, interior_bottom + 1 > y0 ? interior_bottom + 1 : y0, y1, pen);
    }
}
