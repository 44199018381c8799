// Text as the printing rule reads, one glyph bit at a time, for the tests to
// hold the real printing and the views' pictures against. Free of the test
// framework, so that the fuzz targets can take it as well.
#pragma once

#include "graphics/lcd.h"

#include <array>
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
    for (; *text; text++, x = static_cast<uint8_t>(x + f.width())) {
        const uint8_t* glyph = f.glyph(*text);
        for (int band = 0; band < f.bands(); band++)
            for (int i = 0; i < f.width(); i++)
                for (int k = 0; k < 8; k++) {
                    const int column = (x + i) % 256, row = (y + 8 * band + k) % 256;
                    if (column <= 127 && row <= 63)
                        put(column, row, (glyph[band * f.width() + i] >> k & 1) != 0);
                }
    }
}

inline void paint_text(int font, uint8_t x, uint8_t y, const char* text, auto&& put)
{
    paint_text(font, x, y, reinterpret_cast<const uint8_t*>(text), put);
}

// The same into a picture in the framebuffer's layout.
inline void paint_text(std::array<uint8_t, 1024>& picture, int font, uint8_t x, uint8_t y, const uint8_t* text)
{
    paint_text(font, x, y, text, [&picture](int column, int row, bool dark) {
        uint8_t& byte = picture[static_cast<size_t>(column * 8 + row / 8)];
        const auto bit = static_cast<uint8_t>(1u << (row % 8));
        byte = static_cast<uint8_t>(dark ? byte | bit : byte & ~bit);
    });
}

} // namespace test
