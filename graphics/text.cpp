// Text in the four built-in fixed-width fonts, drawn opaque cell by cell.
//
// A glyph band has the bit order of a framebuffer byte, so on a page boundary
// one glyph column of a band is one framebuffer byte and is stored whole; at
// any other row it straddles two bytes and is merged into both under a mask.
// The whole band is written, also the rows below a font's height, so every
// cell is 8 * bands rows high and clears what lay beneath it.
#include "graphics/lcd.h"
#include "graphics/plot.h"

namespace {

constexpr int PositionBands = LcdPositions / LcdPageRows;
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

// One band of one glyph at cell column x and band row y.
void put_band(int x, int y, const uint8_t* source, int width)
{
    const int shift = y % LcdPageRows;
    const int first = y / LcdPageRows;
    const int second = (first + 1) % PositionBands;
    if (first >= LcdPages && (shift == 0 || second >= LcdPages))
        return;

    for (int i = 0; i < width; i++) {
        const int column = (x + i) % LcdPositions;
        if (column >= LcdColumns)
            continue;
        if (shift == 0) {
            framebuffer[column * LcdPages + first] = source[i];
            continue;
        }
        const unsigned bits = static_cast<unsigned>(source[i]) << shift;
        const unsigned mask = 0xFFu << shift;
        lcd_merge(column, first, static_cast<uint8_t>(bits), static_cast<uint8_t>(mask));
        lcd_merge(column, second, static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(mask >> 8));
    }
}

} // namespace

void LCD_PrintXY(uint8_t x, uint8_t y, const uint8_t* text)
{
    const Font font = selected_font();
    const int width = font.table[WidthByte];
    const int bands = (font.table[HeightByte] + LcdPageRows - 1) / LcdPageRows;
    const uint8_t* glyphs = font.table + HeaderBytes;

    for (; *text != 0; text++) {
        const int index = *text < FirstCode ? 0 : *text - FirstCode;
        const uint8_t* glyph = glyphs + index * font.glyph_size;
        for (int band = 0; band < bands; band++)
            put_band(x, (y + band * LcdPageRows) % LcdPositions, glyph + band * width, width);
        x = static_cast<uint8_t>(x + width);
    }
}
