// Monochrome pictures, copied opaque into the framebuffer.
//
// A picture's band of 8 rows has the bit order of a framebuffer byte, so one
// column of a band lands in one framebuffer byte when the picture sits on a
// page boundary and straddles two otherwise; it is written as one or two
// masked bytes instead of bit by bit. Only the picture's own rows are in the
// mask: the bits of a part band below its last row never reach the glass.
#include "graphics/lcd.h"

namespace {

constexpr int BandRows = 8;
constexpr int Pages = 8;         // framebuffer bytes per column
constexpr int Positions = 256;   // 8-bit coordinates: a picture running past 255 comes back at 0
constexpr int PositionBands = Positions / BandRows;
constexpr int LastColumn = 127;

void merge(int column, int page, uint8_t bits, uint8_t mask)
{
    if (page >= Pages || mask == 0)
        return;
    uint8_t& byte = framebuffer[column * Pages + page];
    byte = static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}

} // namespace

void LCD_DrawBitmap(uint8_t x, uint8_t y, const uint8_t* bitmap)
{
    const int width = bitmap[0];
    const int height = bitmap[1];
    const uint8_t* data = bitmap + 2;
    const int shift = y % BandRows;

    for (int band = 0; band * BandRows < height; band++) {
        const int rows = height - band * BandRows < BandRows ? height - band * BandRows : BandRows;
        const unsigned mask = ((1u << rows) - 1) << shift;
        const int first = (y + band * BandRows) % Positions / BandRows;
        const int second = (first + 1) % PositionBands;
        if (first >= Pages && (shift == 0 || second >= Pages))
            continue;

        const uint8_t* source = data + band * width;
        for (int j = 0; j < width; j++) {
            const int column = (x + j) % Positions;
            if (column > LastColumn)
                continue;
            const unsigned bits = static_cast<unsigned>(source[j]) << shift;
            merge(column, first, static_cast<uint8_t>(bits), static_cast<uint8_t>(mask));
            merge(column, second, static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(mask >> 8));
        }
    }
}
