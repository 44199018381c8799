// The four font tables: layout, coverage of their code pages, the glyphs
// that are fixed to the byte, and box drawing pieces that join cell to cell.
#include "graphics/lcd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct FontCase {
    const char* name;
    const uint8_t* table;
    size_t size;
    int width, height;
    std::set<int> blank; // codes 32..255 with nothing to show in the font's code page
    int glyph_size() const { return table[0]; }
};

const std::set<int> windows_gaps = {32, 129, 141, 143, 144, 157, 160};

const FontCase fonts[] = {
    {"font_terminal_6x8", font_terminal_6x8, sizeof font_terminal_6x8, 6, 8, {32, 255}},
    {"font_fixedsys_8x15", font_fixedsys_8x15, sizeof font_fixedsys_8x15, 8, 15, windows_gaps},
    {"font_lucida_10x16", font_lucida_10x16, sizeof font_lucida_10x16, 10, 16, windows_gaps},
    {"font_terminal_12x16", font_terminal_12x16, sizeof font_terminal_12x16, 12, 16, {32, 255}},
};

const uint8_t* glyph(const FontCase& f, int code)
{
    return f.table + 3 + (code - 32) * f.glyph_size();
}

std::vector<uint8_t> glyph_bytes(const FontCase& f, int code)
{
    return std::vector<uint8_t>(glyph(f, code), glyph(f, code) + f.glyph_size());
}

bool dark(const FontCase& f, int code, int x, int y)
{
    return glyph(f, code)[(y / 8) * f.width + x] >> (y % 8) & 1;
}

bool is_blank(const FontCase& f, int code)
{
    for (uint8_t byte : glyph_bytes(f, code))
        if (byte)
            return false;
    return true;
}

int cell_rows(const FontCase& f)
{
    return (f.height + 7) / 8 * 8;
}

TEST(FontTables, HeaderAndSize)
{
    for (const auto& f : fonts) {
        // byte 0, the glyph size, is a glyph's bands of width bytes
        EXPECT_EQ(f.table[0], f.width * cell_rows(f) / 8) << f.name;
        EXPECT_EQ(f.table[1], f.width) << f.name;
        EXPECT_EQ(f.table[2], f.height) << f.name;
        EXPECT_EQ(f.size, size_t(3 + 224 * f.glyph_size())) << f.name;
    }
}

TEST(FontTables, BlankExactlyWhereTheCodePageHasNothingToShow)
{
    for (const auto& f : fonts)
        for (int code = 32; code <= 255; code++)
            EXPECT_EQ(is_blank(f, code), f.blank.count(code) == 1) << f.name << " code " << code;
}

TEST(FontTables, RowsBelowTheHeightAreEmpty)
{
    for (const auto& f : fonts)
        for (int code = 32; code <= 255; code++)
            for (int y = f.height; y < cell_rows(f); y++)
                for (int x = 0; x < f.width; x++)
                    EXPECT_FALSE(dark(f, code, x, y)) << f.name << " code " << code << " row " << y;
}

TEST(FontTables, GlyphsFixedToTheByte)
{
    struct {
        const FontCase& font;
        int code;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {fonts[0], 'A', {0x00, 0x7E, 0x11, 0x11, 0x11, 0x7E}},
        {fonts[1], 'A', {0x00, 0xE0, 0xF0, 0x18, 0x18, 0xF0, 0xE0, 0x00,
                         0x00, 0x0F, 0x0F, 0x01, 0x01, 0x0F, 0x0F, 0x00}},
        {fonts[1], 176, {0x00, 0x18, 0x3C, 0x24, 0x24, 0x3C, 0x18, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glyph_bytes(c.font, c.code), c.bytes) << c.font.name << " code " << c.code;
    EXPECT_EQ(font_terminal_6x8[201], 0x00); // "A" at its documented offset
    EXPECT_EQ(font_terminal_6x8[202], 0x7E);
}

TEST(FontTables, SolidBlockOfTheEightByFifteenFont)
{
    const auto& f = fonts[1];
    const std::vector<uint8_t> block = {0x00, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0x00,
                                        0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x00};
    const std::set<int> others = {129, 141, 143, 144, 157, 145, 146};
    for (int code = 127; code <= 159; code++) {
        if (!others.count(code)) {
            EXPECT_EQ(glyph_bytes(f, code), block) << "code " << code;
        }
    }
    // the single quotation marks are glyphs of their own
    EXPECT_NE(glyph_bytes(f, 145), block);
    EXPECT_NE(glyph_bytes(f, 146), block);
    EXPECT_NE(glyph_bytes(f, 145), glyph_bytes(f, 146));
}

TEST(FontTables, SixByEightLettersLeaveColumnZeroAndRowSevenEmpty)
{
    // the gap to the next character and to the next text line; only the
    // box drawing, shade and block pieces (176..223 less the letters among
    // them) fill the whole cell
    const auto& f = fonts[0];
    const std::set<int> letters_among_boxes = {181, 182, 183, 184, 189, 190, 198, 199, 207, 208,
                                               209, 210, 211, 212, 213, 214, 215, 216, 221, 222};
    for (int code = 33; code <= 255; code++) {
        if (code >= 176 && code <= 223 && !letters_among_boxes.count(code))
            continue;
        for (int y = 0; y < 8; y++)
            EXPECT_FALSE(dark(f, code, 0, y)) << "code " << code;
        for (int x = 0; x < 6; x++)
            EXPECT_FALSE(dark(f, code, x, 7)) << "code " << code;
    }
}

TEST(FontTables, DegreeSignAndShadesWhereTheirCodePagesPutThem)
{
    for (const auto& f : {fonts[0], fonts[3]}) {
        // 248 the degree sign, in the upper half of the cell
        EXPECT_FALSE(is_blank(f, 248)) << f.name;
        for (int y = cell_rows(f) / 2; y < cell_rows(f); y++)
            for (int x = 0; x < f.width; x++)
                EXPECT_FALSE(dark(f, 248, x, y)) << f.name;
        // 176..178 light, medium and dark shade over the whole cell; 219 full block
        int previous = 0;
        for (int code : {176, 177, 178, 219}) {
            int n = 0;
            for (int y = 0; y < cell_rows(f); y++)
                for (int x = 0; x < f.width; x++)
                    n += dark(f, code, x, y);
            EXPECT_GT(n, previous) << f.name << " code " << code;
            previous = n;
        }
        EXPECT_EQ(previous, f.width * cell_rows(f)) << f.name;
    }
}

// Code page 850's box drawing pieces by their arms: 0 none, 1 single, 2 double.
struct Piece {
    int code;
    int up, down, left, right;
};
const Piece pieces[] = {
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0},
    {188, 2, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1}, {194, 0, 1, 1, 1},
    {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2},
    {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2}, {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2},
    {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};

std::string column_of(const FontCase& f, int code, int x)
{
    std::string s;
    for (int y = 0; y < cell_rows(f); y++)
        s += dark(f, code, x, y) ? '#' : '.';
    return s;
}

std::string row_of(const FontCase& f, int code, int y)
{
    std::string s;
    for (int x = 0; x < f.width; x++)
        s += dark(f, code, x, y) ? '#' : '.';
    return s;
}

TEST(FontTables, BoxDrawingPiecesJoinAtTheCellEdges)
{
    // every arm meets the edge exactly where the straight piece of its
    // weight does, and a side without an arm stays empty at that edge
    for (const auto& f : {fonts[0], fonts[3]}) {
        const int last_x = f.width - 1, last_y = cell_rows(f) - 1;
        const std::string no_column(cell_rows(f), '.'), no_row(f.width, '.');
        const std::string vertical[] = {no_row, row_of(f, 179, 0), row_of(f, 186, 0)};
        const std::string horizontal[] = {no_column, column_of(f, 196, 0), column_of(f, 205, 0)};
        EXPECT_NE(vertical[1], vertical[2]) << f.name;
        EXPECT_NE(horizontal[1], horizontal[2]) << f.name;
        for (const auto& p : pieces) {
            EXPECT_EQ(row_of(f, p.code, 0), vertical[p.up]) << f.name << " code " << p.code;
            EXPECT_EQ(row_of(f, p.code, last_y), vertical[p.down]) << f.name << " code " << p.code;
            EXPECT_EQ(column_of(f, p.code, 0), horizontal[p.left]) << f.name << " code " << p.code;
            EXPECT_EQ(column_of(f, p.code, last_x), horizontal[p.right]) << f.name << " code " << p.code;
        }
    }
}

} // namespace
