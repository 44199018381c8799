// Pictures in the framebuffer's layout, and pictures stored in bands of 8
// rows (glyphs and bitmaps alike) painted opaque one bit at a time, for the
// tests to build what they expect. Free of the test framework, so that the
// fuzz targets can take it as well.
#pragma once

#include "graphics/lcd.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace test {

using Picture = std::array<uint8_t, LcdFramebufferBytes>;

// Pixel (x, y) of the glass is bit y % 8 of byte x * 8 + y / 8.
inline bool pixel_of(const uint8_t* picture, int x, int y)
{
    return picture[static_cast<size_t>(x * 8 + y / 8)] >> (y % 8) & 1;
}

inline void put_pixel(uint8_t* picture, int x, int y, bool dark)
{
    uint8_t& byte = picture[static_cast<size_t>(x * 8 + y / 8)];
    const auto bit = static_cast<uint8_t>(1u << (y % 8));
    byte = static_cast<uint8_t>(dark ? byte | bit : byte & ~bit);
}

// Calls put(x, y, dark) for every pixel of rows x width pixels stored in
// bands, band after band, one byte a column, that lands on the glass from
// (x, y) on, positions mod 256.
template <typename Put> void paint_bands(const uint8_t* bands, int width, int rows, int x, int y, Put&& put)
{
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < width; column++) {
            const int gx = (x + column) % 256, gy = (y + row) % 256;
            if (gx <= 127 && gy <= 63)
                put(gx, gy, (bands[row / 8 * width + column] >> (row % 8) & 1) != 0);
        }
}

// A bitmap table: width, height, then its bands.
template <typename Put> void paint_bitmap(const uint8_t* bitmap, int x, int y, Put&& put)
{
    paint_bands(bitmap + 2, bitmap[0], bitmap[1], x, y, put);
}

inline void paint_bitmap(Picture& picture, const uint8_t* bitmap, int x, int y)
{
    paint_bitmap(bitmap, x, y, [&picture](int px, int py, bool dark) { put_pixel(picture.data(), px, py, dark); });
}

} // namespace test
