// Text in the four built-in fixed-width fonts, drawn opaque cell by cell.
//
// A glyph is made of bands like a picture's. The whole band is written, also
// the rows below a font's height, so every cell is 8 * bands rows high and
// clears what lay beneath it.
#include "graphics/band.h"
#include "graphics/lcd.h"
#include "graphics/plot.h"

namespace {

constexpr int HeaderBytes = 3;    // glyph size, width, height
constexpr int WidthByte = 1;
constexpr int HeightByte = 2;
constexpr uint8_t FirstCode = 32; // codes below draw the blank glyph of the space

struct Font {
    const uint8_t* table;
    int glyph_size;
};

Font selected_font()
{
    switch (FontNumber) {
    case 1:
        return {font_fixedsys_8x15, 16};
    case 2:
        return {font_lucida_10x16, 20};
    case 3:
        return {font_terminal_12x16, 24};
    default:
        return {font_terminal_6x8, 6};
    }
}

} // namespace

// Band by band: each band row is placed once for the whole string. The
// cells of a string that wraps past 255 onto its own start overwrite in the
// same order as glyph by glyph, since two bands of one string never share a
// row.
void LCD_PrintXY(uint8_t x, uint8_t y, const uint8_t* text)
{
    const Font font = selected_font();
    const int width = font.table[WidthByte];
    const int bands = (font.table[HeightByte] + LcdPageRows - 1) / LcdPageRows;
    const uint8_t* glyphs = font.table + HeaderBytes;

    for (int band = 0; band < bands; band++) {
        const LcdBandPlace place = lcd_band_place((y + band * LcdPageRows) % LcdPositions, 0xFF);
        if (place.first < 0 && place.second < 0)
            continue;
        const uint8_t* band_glyphs = glyphs + band * width;
        uint8_t cell = x;
        for (const uint8_t* code = text; *code != 0; code++, cell = static_cast<uint8_t>(cell + width)) {
            const int index = *code < FirstCode ? 0 : *code - FirstCode;
            const uint8_t* source = band_glyphs + index * font.glyph_size;
            if (cell + width <= LcdColumns) { // the whole cell on the glass
                lcd_put_band(place, source, width, cell);
                continue;
            }
            const LcdStretches visible = lcd_visible_columns(cell, width);
            for (int s = 0; s < visible.count; s++) {
                const LcdStretch& stretch = visible.stretch[s];
                lcd_put_band(place, source + stretch.first, stretch.count, stretch.column);
            }
        }
    }
}
