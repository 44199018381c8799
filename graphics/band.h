// Bands of 8 rows, the unit of glyphs and pictures, copied into the
// framebuffer.
//
// A band's bytes have the bit order of framebuffer bytes, so a band whose
// top row is on a page boundary lands byte for byte in one page, and any
// other straddles two pages, which are neighbouring bytes of a column. How a
// band row lands is worked out once (lcd_band_place) and the columns are
// clipped to the glass once (lcd_visible_columns), so that the copying loops
// test nothing per byte.
#pragma once

#include "graphics/plot.h"

#include <cstdint>

// The part of `width` columns from x (positions mod 256) that lies on the
// glass, as at most two stretches in the order of the columns.
struct LcdStretch {
    int first;  // index of the stretch's first column among the width
    int count;  // columns in the stretch, 1 or more
    int column; // glass column of the first
};

struct LcdStretches {
    LcdStretch stretch[2];
    int count;
};

LcdStretches lcd_visible_columns(int x, int width);

// Where the bytes of a band at band row y land in each column.
struct LcdBandPlace {
    int first;  // page of the band's top rows, -1 when off the glass
    int second; // page its lower rows spill into, -1 when none or off the glass
    int shift;  // rows between the top of `first`'s page and the band's top row
    uint8_t rows; // the band's rows that are written, bit 0 its top row
};

// y is 0..255: a band's rows past 255 come back at 0.
LcdBandPlace lcd_band_place(int y, uint8_t rows);

// Copies count band bytes to glass columns column.. as placed.
void lcd_put_band(const LcdBandPlace& place, const uint8_t* source, int count, int column);
