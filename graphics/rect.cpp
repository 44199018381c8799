// Rectangles: a border of w pixels inside the box in the pen colour, the
// interior by the fill mode.
//
// Each pixel is written once. A column of the box is either a border column,
// wholly in the pen, or an interior column: top border, interior, bottom
// border. So the box has only two column patterns; each is worked out once
// as a keep mask and a set mask per page, and every column of the box is
// then one masked write per page. The border tests are signed: x0 + w may
// pass 255 and x1 - w may go below 0, and neither wraps.
#include "graphics/lcd.h"
#include "graphics/plot.h"

namespace {

constexpr int8_t FillSet = 1;
constexpr int8_t FillClear = 0;

// Rows top..bottom that lie on the glass, bit y for row y; 0 when top > bottom.
uint64_t rows(int top, int bottom)
{
    if (top < 0)
        top = 0;
    if (bottom > LcdRows - 1)
        bottom = LcdRows - 1;
    if (top > bottom)
        return 0;
    return (~uint64_t{0} >> (LcdRows - 1 - bottom)) & (~uint64_t{0} << top);
}

// A column pattern: byte = (byte & keep) | set, page by page.
struct Pattern {
    uint8_t keep[LcdPages];
    uint8_t set[LcdPages];
};

Pattern pattern(uint64_t pen_rows, uint64_t fill_rows, bool pen, bool fill)
{
    const uint64_t written = pen_rows | fill_rows;
    const uint64_t dark = (pen ? pen_rows : 0) | (fill ? fill_rows : 0);
    Pattern p;
    for (int page = 0; page < LcdPages; page++) {
        p.keep[page] = static_cast<uint8_t>(~(written >> (page * LcdPageRows)));
        p.set[page] = static_cast<uint8_t>(dark >> (page * LcdPageRows));
    }
    return p;
}

} // namespace

void LCD_DrawRect(uint8_t x0, uint8_t y0, uint8_t x1, uint8_t y1, uint8_t w)
{
    if (y0 > y1 || x0 > x1 || x0 >= LcdColumns || y0 >= LcdRows)
        return;
    const bool pen = PenColor != 0;
    const bool filled = FillColor == FillSet || FillColor == FillClear;
    const bool fill = FillColor == FillSet;
    const int interior_top = y0 + w;
    const int interior_bottom = y1 - w;

    const uint64_t box_rows = rows(y0, y1);
    const Pattern border = pattern(box_rows, 0, pen, false);
    // A border wider than half the box makes the two edges overlap and reach past it.
    const uint64_t edges = (rows(y0, interior_top - 1) | rows(interior_bottom + 1, y1)) & box_rows;
    const Pattern inside = pattern(edges, filled ? rows(interior_top, interior_bottom) : 0, pen, fill);

    const int first_page = y0 / LcdPageRows;
    const int last_page = (y1 < LcdRows ? y1 : LcdRows - 1) / LcdPageRows;
    const int right = x1 < LcdColumns ? x1 : LcdColumns - 1;
    for (int x = x0; x <= right; x++) {
        const Pattern& p = x < x0 + w || x > x1 - w ? border : inside;
        uint8_t* column = framebuffer + x * LcdPages;
        for (int page = first_page; page <= last_page; page++)
            column[page] = static_cast<uint8_t>((column[page] & p.keep[page]) | p.set[page]);
    }
}
