// Monochrome pictures, copied opaque into the framebuffer band by band.
//
// Only the picture's own rows are written: the bits of a part band below its
// last row never reach the glass.
#include "graphics/band.h"
#include "graphics/lcd.h"

void LCD_DrawBitmap(uint8_t x, uint8_t y, const uint8_t* bitmap)
{
    const int width = bitmap[0];
    const int height = bitmap[1];
    const uint8_t* data = bitmap + 2;
    const LcdStretches visible = lcd_visible_columns(x, width);

    for (int band = 0; band * LcdPageRows < height; band++) {
        const int rows = height - band * LcdPageRows < LcdPageRows ? height - band * LcdPageRows : LcdPageRows;
        const LcdBandPlace place =
            lcd_band_place((y + band * LcdPageRows) % LcdPositions, static_cast<uint8_t>((1u << rows) - 1));
        const uint8_t* source = data + band * width;
        for (int s = 0; s < visible.count; s++) {
            const LcdStretch& stretch = visible.stretch[s];
            lcd_put_band(place, source + stretch.first, stretch.count, stretch.column);
        }
    }
}
