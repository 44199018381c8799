// Bands of 8 rows copied into the framebuffer; see band.h.
#include "graphics/band.h"

#include "graphics/lcd.h"

namespace {

constexpr int PositionBands = LcdPositions / LcdPageRows;

void add_stretch(LcdStretches& stretches, int first, int end, int column)
{
    if (first < end)
        stretches.stretch[stretches.count++] = {first, end - first, column};
}

// Whole band bytes into one page, one column after another.
void store(uint8_t* out, const uint8_t* source, int count)
{
    for (const uint8_t* end = source + count; source != end; source++, out += LcdPages)
        *out = *source;
}

// The bits of mask in one page from the band bytes moved by `up` rows down
// the glass (a negative `up` moves them up: the spill of a straddling band).
void merge(uint8_t* out, const uint8_t* source, int count, int up, uint8_t mask)
{
    const auto keep = static_cast<uint8_t>(~mask);
    if (up >= 0)
        for (const uint8_t* end = source + count; source != end; source++, out += LcdPages)
            *out = static_cast<uint8_t>((*out & keep) | ((*source << up) & mask));
    else
        for (const uint8_t* end = source + count; source != end; source++, out += LcdPages)
            *out = static_cast<uint8_t>((*out & keep) | ((*source >> -up) & mask));
}

// A band straddling two pages that are both on the glass: the two bytes of
// a column taken as one 16-bit word, the upper page in its low byte.
void merge_pair(uint8_t* out, const uint8_t* source, int count, int up, unsigned mask)
{
    const unsigned keep = ~mask;
    for (const uint8_t* end = source + count; source != end; source++, out += LcdPages) {
        const unsigned word = out[0] | unsigned{out[1]} << LcdPageRows;
        const unsigned merged = (word & keep) | ((unsigned{*source} << up) & mask);
        out[0] = static_cast<uint8_t>(merged);
        out[1] = static_cast<uint8_t>(merged >> LcdPageRows);
    }
}

} // namespace

LcdStretches lcd_visible_columns(int x, int width)
{
    // Index j lands on column (x + j) mod 256: on the glass from x itself
    // when x is on it, and again from where x + j passes 255. A width below
    // 256 reaches no third time.
    LcdStretches stretches;
    stretches.count = 0;
    add_stretch(stretches, 0, width < LcdColumns - x ? width : LcdColumns - x, x);
    const int back = LcdPositions - x;
    add_stretch(stretches, back, width < back + LcdColumns ? width : back + LcdColumns, 0);
    return stretches;
}

LcdBandPlace lcd_band_place(int y, uint8_t rows)
{
    LcdBandPlace place;
    place.shift = y % LcdPageRows;
    place.rows = rows;
    const int first = y / LcdPageRows;
    const int second = (first + 1) % PositionBands;
    const bool spills = place.shift != 0 && (rows >> (LcdPageRows - place.shift)) != 0;
    place.first = first < LcdPages ? first : -1;
    place.second = spills && second < LcdPages ? second : -1;
    return place;
}

void lcd_put_band(const LcdBandPlace& place, const uint8_t* source, int count, int column)
{
    uint8_t* out = framebuffer + column * LcdPages;
    const int shift = place.shift;
    if (place.first >= 0 && place.second >= 0) {
        merge_pair(out + place.first, source, count, shift, unsigned{place.rows} << shift);
        return;
    }
    if (place.first >= 0) {
        if (shift == 0 && place.rows == 0xFF)
            store(out + place.first, source, count);
        else
            merge(out + place.first, source, count, shift, static_cast<uint8_t>(place.rows << shift));
    }
    if (place.second >= 0)
        merge(out + place.second, source, count, shift - LcdPageRows,
              static_cast<uint8_t>(place.rows >> (LcdPageRows - shift)));
}
