// Text as the printing rule reads, one glyph bit at a time, for the tests to
// hold the real printing and the views' pictures against. Free of the test
// framework, so that the fuzz targets can take it as well.
#pragma once

#include "graphics/lcd.h"
#include "picture.h" // by its own folder: the fuzz targets take it too

#include <cstdint>

namespace test {

// The table a font number selects and the stride the printing holds for it.
struct FontChoice {
    const uint8_t* table;
    int glyph_size;
    int width() const { return table[1]; }
    int bands() const { return (table[2] + 7) / 8; } // a part band counts whole
    const uint8_t* glyph(uint8_t code) const { return table + 3 + (code < 32 ? 0 : code - 32) * glyph_size; }
};

// Numbers 1 to 3 select their fonts, every other number the 6 x 8 one.
inline FontChoice font_for(int number)
{
    const FontChoice numbered[] = {
        {font_terminal_6x8, 6},    // 0, and any number outside 1..3
        {font_fixedsys_8x15, 16},  // 1
        {font_lucida_10x16, 20},   // 2
        {font_terminal_12x16, 24}, // 3
    };
    return numbered[number >= 1 && number <= 3 ? number : 0];
}

// Calls put(x, y, dark) for every pixel of every cell of the text that lands
// on the glass, string order: whole bands, positions mod 256, codes 1..31
// as blank as the space.
template <typename Put> void paint_text(int font, uint8_t x, uint8_t y, const uint8_t* text, Put&& put)
{
    const FontChoice f = font_for(font);
    for (; *text; text++, x = static_cast<uint8_t>(x + f.width()))
        paint_bands(f.glyph(*text), f.width(), f.bands() * 8, x, y, put);
}

inline void paint_text(int font, uint8_t x, uint8_t y, const char* text, auto&& put)
{
    paint_text(font, x, y, reinterpret_cast<const uint8_t*>(text), put);
}

// The same into a picture.
inline void paint_text(Picture& picture, int font, uint8_t x, uint8_t y, const uint8_t* text)
{
    paint_text(font, x, y, text, [&picture](int px, int py, bool dark) { put_pixel(picture.data(), px, py, dark); });
}

} // namespace test
