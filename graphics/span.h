// Straight runs of pixels in one colour, for the shapes that draw them.
//
// A column of 8 rows is one framebuffer byte, so a vertical run is written a
// byte at a time with masks. A horizontal run touches one bit in each of its
// columns' bytes. Both take coordinates of the 0..255 space and write only
// the part that lies on the glass, which is exactly what plotting each pixel
// with lcd_plot would write.
#pragma once

#include "graphics/plot.h"

inline void lcd_apply(uint8_t& byte, uint8_t mask, bool dark)
{
    if (dark)
        byte |= mask;
    else
        byte &= static_cast<uint8_t>(~mask);
}

// Rows top..bottom of column x; nothing when top > bottom.
inline void lcd_column_run(uint8_t x, int top, int bottom, bool dark)
{
    if (x >= LcdColumns)
        return;
    if (top < 0)
        top = 0;
    if (bottom > LcdRows - 1)
        bottom = LcdRows - 1;
    if (top > bottom)
        return;
    uint8_t* column = framebuffer + x * LcdPages;
    const int first_page = top / LcdPageRows;
    const int last_page = bottom / LcdPageRows;
    for (int page = first_page; page <= last_page; page++) {
        const unsigned from = page == first_page ? top % LcdPageRows : 0;
        const unsigned to = page == last_page ? bottom % LcdPageRows : LcdPageRows - 1;
        const uint8_t mask = static_cast<uint8_t>((0xFFu << from) & (0xFFu >> (LcdPageRows - 1 - to)));
        lcd_apply(column[page], mask, dark);
    }
}

// Columns left..right of row y; nothing when left > right.
inline void lcd_row_run(int left, int right, uint8_t y, bool dark)
{
    if (y >= LcdRows)
        return;
    if (left < 0)
        left = 0;
    if (right > LcdColumns - 1)
        right = LcdColumns - 1;
    uint8_t* byte = framebuffer + y / LcdPageRows;
    const uint8_t bit = static_cast<uint8_t>(1u << (y % LcdPageRows));
    if (dark)
        for (int x = left; x <= right; x++)
            byte[x * LcdPages] |= bit;
    else
        for (int x = left; x <= right; x++)
            byte[x * LcdPages] &= static_cast<uint8_t>(~bit);
}
