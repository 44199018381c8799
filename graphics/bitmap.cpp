// Monochrome pictures, copied opaque into the framebuffer.
//
// A picture's band of 8 rows has the bit order of a framebuffer byte, so one
// column of a band lands in one framebuffer byte when the picture sits on a
// page boundary and straddles two otherwise; it is written as one or two
// masked bytes instead of bit by bit. Only the picture's own rows are in the
// mask: the bits of a part band below its last row never reach the glass.
#include "graphics/lcd.h"
#include "graphics/plot.h"

namespace {

constexpr int PositionBands = LcdPositions / LcdPageRows;

} // namespace

void LCD_DrawBitmap(uint8_t x, uint8_t y, const uint8_t* bitmap)
{
    const int width = bitmap[0];
    const int height = bitmap[1];
    const uint8_t* data = bitmap + 2;
    const int shift = y % LcdPageRows;

    for (int band = 0; band * LcdPageRows < height; band++) {
        const int rows = height - band * LcdPageRows < LcdPageRows ? height - band * LcdPageRows : LcdPageRows;
        const unsigned mask = ((1u << rows) - 1) << shift;
        const int first = (y + band * LcdPageRows) % LcdPositions / LcdPageRows;
        const int second = (first + 1) % PositionBands;
        if (first >= LcdPages && (shift == 0 || second >= LcdPages))
            continue;

        const uint8_t* source = data + band * width;
        for (int j = 0; j < width; j++) {
            const int column = (x + j) % LcdPositions;
            if (column >= LcdColumns)
                continue;
            const unsigned bits = static_cast<unsigned>(source[j]) << shift;
            lcd_merge(column, first, static_cast<uint8_t>(bits), static_cast<uint8_t>(mask));
            lcd_merge(column, second, static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(mask >> 8));
        }
    }
}
