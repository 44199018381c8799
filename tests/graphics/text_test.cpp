// Text: opaque cells of whole bands, the font chosen by FontNumber, codes
// 1..31 blank, positions mod 256 with off-glass pixels skipped bit by bit.
#include "graphics/lcd.h"
#include "support/support.h"
#include "support/text_reference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Views a literal as unsigned bytes, the form the reference painter takes, so codes above 127 stay
// 128..255 instead of turning negative.
const uint8_t* u8(const char* s)
{
    return reinterpret_cast<const uint8_t*>(s);
}

// Paints the text into a copy of the given content, leaving the real framebuffer alone. The copy
// is unchecked, so `before` must not be longer than a Picture.
Bytes reference_of(const Bytes& before, int8_t font_number, uint8_t x, uint8_t y, const uint8_t* text)
{
    test::Picture picture;
    std::copy(before.begin(), before.end(), picture.begin());
    test::paint_text(picture, font_number, x, y, text);
    return Bytes(picture.begin(), picture.end());
}

// Prints over whatever the framebuffer holds, without clearing it, and leaves the font selected
// afterwards.
void print(int8_t font, uint8_t x, uint8_t y, const char* text)
{
    LCD_SetFont(font);
    LCD_PrintXY(x, y, text);
}

// Powering on before each test gives the blank framebuffer that tests without a fill of their own
// rely on.
class Text : public testing::Test {
protected:
    void SetUp() override { test::power_on(); }
};

TEST_F(Text, GlyphOnAPageBoundaryIsOneByteAColumn)
{
    print(0, 0, 0, "A");
    Bytes expected(1024, 0);
    // Column x of page p is byte x * 8 + p, so glyph columns 1..5 land in bytes 8..40; column 0 of
    // the glyph is empty and leaves byte 0 at zero.
    expected[8] = 0x7E, expected[16] = 0x11, expected[24] = 0x11, expected[32] = 0x11, expected[40] = 0x7E;
    EXPECT_EQ(test::framebuffer_bytes(), expected);
}

TEST_F(Text, GlyphStraddlingTwoPagesWritesOnlyItsCell)
{
    print(0, 0, 4, "A");
    Bytes expected(1024, 0);
    // Four rows down, a column byte is shifted left by 4 and split over two pages: 0x7E becomes
    // 0x7E0, so 0xE0 in page 0 and 0x07 in page 1.
    expected[8] = 0xE0, expected[9] = 0x07;
    for (int byte : {16, 24, 32})
        expected[byte] = 0x10, expected[byte + 1] = 0x01;
    expected[40] = 0xE0, expected[41] = 0x07;
    EXPECT_EQ(test::framebuffer_bytes(), expected);

    // On a dark framebuffer rows 4..11 of the cell are written, rows 0..3
    // and 12..15 keep their pixels.
    test::fill_framebuffer(0xFF);
    print(0, 0, 4, "A");
    expected.assign(LcdFramebufferBytes, 0xFF);
    // The kept rows are the low nibble of page 0 and the high nibble of page 1, so the earlier
    // bytes gain 0x0F and 0xF0: 0xE0 becomes 0xEF and 0x07 becomes 0xF7. The glyph's empty column
    // 0 leaves just the kept bits.
    expected[0] = 0x0F, expected[1] = 0xF0;
    expected[8] = 0xEF, expected[9] = 0xF7;
    for (int byte : {16, 24, 32})
        expected[byte] = 0x1F, expected[byte + 1] = 0xF1;
    expected[40] = 0xEF, expected[41] = 0xF7;
    EXPECT_EQ(test::framebuffer_bytes(), expected);
}

TEST_F(Text, BlankCellsClearADarkFramebufferAndAdvance)
{
    // space, tab and every other code below 32 draw the blank glyph
    for (int code = 1; code <= 32; code++) {
        test::fill_framebuffer(0xFF);
        // The "A" after the blank shows the advance: it must start at column 6. Code 0 is not
        // tried because it ends the string.
        const uint8_t text[] = {static_cast<uint8_t>(code), 'A', 0};
        LCD_SetFont(0);
        LCD_PrintXY(0, 0, text);
        Bytes expected(1024, 0xFF);
        for (int column = 0; column < 6; column++)
            expected[column * 8] = 0x00;
        const uint8_t a[] = {0x00, 0x7E, 0x11, 0x11, 0x11, 0x7E};
        for (int column = 0; column < 6; column++)
            expected[(6 + column) * 8] = a[column];
        EXPECT_EQ(test::framebuffer_bytes(), expected) << "code " << code;
    }
}

TEST_F(Text, DrawingStateOtherThanTheFontPlaysNoPart)
{
    // The patterned background makes a wrongly kept or wrongly cleared pixel visible, whichever
    // pen and fill are set.
    for (int8_t pen : {0, 1}) {
        for (int8_t fill : {0, 1, -1}) {
            test::fill_framebuffer(0x5A);
            LCD_SetPenColor(pen);
            LCD_SetFillColor(fill);
            print(1, 3, 5, "Pen");
            EXPECT_EQ(test::framebuffer_bytes(), reference_of(Bytes(LcdFramebufferBytes, 0x5A), 1, 3, 5, u8("Pen")))
                << "pen " << int(pen) << " fill " << int(fill);
        }
    }
}

TEST_F(Text, FontNumberChoosesTheTable)
{
    for (int8_t number : {0, 1, 2, 3, 4, -1, 127, -128}) {
        test::fill_framebuffer(0xA5);
        print(number, 0, 0, "Hg");
        // each glyph column lands as it is in its table: band b at page b
        const test::FontChoice font = test::font_for(number);
        const int w = font.width();
        Bytes expected(1024, 0xA5);
        const char text[] = "Hg";
        // A glyph stores its bands one after another, w bytes each. In a 12-wide, two-band font,
        // column 0 of "g" in band 1 is glyph byte 12 and lands in framebuffer byte 12 * 8 + 1 =
        // 97.
        for (int n = 0; n < 2; n++)
            for (int b = 0; b < font.bands(); b++)
                for (int i = 0; i < w; i++)
                    expected[(n * w + i) * 8 + b] = font.glyph(text[n])[b * w + i];
        EXPECT_EQ(test::framebuffer_bytes(), expected) << "FontNumber " << int(number);
    }
}

TEST_F(Text, EightByFifteenCellClearsItsSixteenthRow)
{
    test::fill_framebuffer(0xFF);
    print(1, 0, 0, "A");
    const uint8_t a[] = {0x00, 0xE0, 0xF0, 0x18, 0x18, 0xF0, 0xE0, 0x00,
                         0x00, 0x0F, 0x0F, 0x01, 0x01, 0x0F, 0x0F, 0x00};
    for (int column = 0; column < 8; column++) {
        EXPECT_EQ(framebuffer[column * 8], a[column]) << column;
        EXPECT_EQ(framebuffer[column * 8 + 1], a[8 + column]) << column;
        // Row 15 is bit 7 of page 1: beyond the font's 15 rows, yet inside the two-band cell, so
        // it is cleared as well.
        EXPECT_FALSE(test::pixel(column, 15)) << column;
    }
    // The column right of the cell and the page below it keep their pixels.
    EXPECT_EQ(framebuffer[8 * 8], 0xFF);
    EXPECT_EQ(framebuffer[2], 0xFF);
}

TEST_F(Text, BottomEdgeInTheEightByFifteenFont)
{
    // y = 48: rows 48..63, all 16 rows of the cell, row 63 cleared
    test::fill_framebuffer(0xFF);
    print(1, 0, 48, "AB");
    for (int column = 0; column < 16; column++) {
        EXPECT_FALSE(test::pixel(column, 63)) << column;
        EXPECT_TRUE(test::pixel(column, 47)) << column;
    }
    EXPECT_EQ(test::framebuffer_bytes(), reference_of(Bytes(LcdFramebufferBytes, 0xFF), 1, 0, 48, u8("AB")));

    // y = 49: rows 49..63, nothing wraps to the top
    test::fill_framebuffer(0xFF);
    print(1, 0, 49, "AB");
    // The cell's last row would be 64, off the glass. Had it wrapped to row 0, its blank pixels
    // would have cleared bit 0 of these bytes.
    for (int column = 0; column < 16; column++) {
        EXPECT_TRUE(test::pixel(column, 48)) << column;
        EXPECT_EQ(framebuffer[column * 8], 0xFF) << column;
    }
    EXPECT_EQ(test::framebuffer_bytes(), reference_of(Bytes(LcdFramebufferBytes, 0xFF), 1, 0, 49, u8("AB")));
}

TEST_F(Text, EdgesAndWrapOfThePosition)
{
    // bytes set on a blank framebuffer by "A" (or "AB") in font 0
    struct {
        uint8_t x, y;
        const char* text;
        // For y = 250 glyph rows 6 and 7 reach rows 0 and 1: 0x7E >> 6 is 1 and 0x11 >> 6 is 0, so
        // just columns 1 and 5 show. For x = 253 glyph columns 3..5 wrap to columns 0..2. For x =
        // 124 the "B" starts at 130, off the glass.
        std::vector<std::pair<int, uint8_t>> bytes;
    } cases[] = {
        // y = 60: only glyph rows 0..3, in page 7
        {0, 60, "A", {{15, 0xE0}, {23, 0x10}, {31, 0x10}, {39, 0x10}, {47, 0xE0}}},
        {0, 64, "A", {}},
        {128, 0, "A", {}},
        {0, 250, "A", {{8, 0x01}, {40, 0x01}}},
        {253, 0, "A", {{0, 0x11}, {8, 0x11}, {16, 0x7E}}},
        {124, 0, "AB", {{125 * 8, 0x7E}, {126 * 8, 0x11}, {127 * 8, 0x11}}},
    };
    for (const auto& c : cases) {
        // The set-up runs once for the whole test, so each case needs its own blank framebuffer.
        test::power_on();
        print(0, c.x, c.y, c.text);
        Bytes expected(1024, 0);
        for (auto [byte, value] : c.bytes)
            expected[byte] = value;
        EXPECT_EQ(test::framebuffer_bytes(), expected) << int(c.x) << "," << int(c.y);
    }
}

TEST_F(Text, AdvanceWrapsPast255BackOntoTheGlass)
{
    // font 3 from x = 200: cells at 200, 212, 224, 236, 248, then 4
    print(3, 200, 0, "ABCDEF");
    const uint8_t* e = test::font_for(3).glyph('E');
    const uint8_t* f = test::font_for(3).glyph('F');
    Bytes expected(1024, 0);
    // "E" starts at 248, so its columns 8..11 wrap to 0..3, and "F" follows at 260 mod 256 = 4.
    // The four cells before them lie wholly off the glass.
    for (int i = 0; i < 4; i++)
        for (int b = 0; b < 2; b++)
            expected[i * 8 + b] = e[b * 12 + 8 + i];
    for (int i = 0; i < 12; i++)
        for (int b = 0; b < 2; b++)
            expected[(4 + i) * 8 + b] = f[b * 12 + i];
    EXPECT_EQ(test::framebuffer_bytes(), expected);
}

TEST_F(Text, TemperatureTextFillsTheRightEdgeExactly)
{
    test::fill_framebuffer(0xFF);
    // Six 8-wide cells from column 80 end exactly at 128. The literal is split because "C" is a
    // hex digit and would otherwise be read as part of the \xB0 escape.
    print(1, 80, 0, "48.3\xB0" "C");
    // The background was dark, so row 15 stays dark left of the text and is cleared under it.
    for (int column = 0; column < 128; column++)
        EXPECT_EQ(test::pixel(column, 15), column < 80) << column;
    // the ring sits in the upper band of its cell, at columns 112..119
    const uint8_t ring[] = {0x00, 0x18, 0x3C, 0x24, 0x24, 0x3C, 0x18, 0x00};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(framebuffer[(112 + i) * 8], ring[i]);
        EXPECT_EQ(framebuffer[(112 + i) * 8 + 1], 0x00);
    }
}

TEST_F(Text, EmptyStringChangesNothing)
{
    test::fill_framebuffer(0x3C);
    for (int8_t font : {0, 1, 2, 3}) {
        print(font, 10, 10, "");
        EXPECT_EQ(test::framebuffer_bytes(), Bytes(LcdFramebufferBytes, 0x3C));
    }
}

// The byte-wise printing against the bit-by-bit rule on random framebuffers,
// strings (blank codes and the upper half included), fonts and positions.
TEST_F(Text, MatchesTheBitByBitRuleEverywhere)
{
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> byte(0, 255);
    // Thirty 12-wide characters span 360 columns, more than 256, so long strings can wrap over
    // their own start and the order of painting counts too.
    std::uniform_int_distribution<int> length(0, 30);
    const int8_t fonts[] = {-1, 0, 1, 2, 3, 4};
    for (int run = 0; run < 3000; run++) {
        Bytes before(LcdFramebufferBytes);
        for (auto& b : before)
            b = static_cast<uint8_t>(byte(random));
        std::basic_string<uint8_t> text;
        // The sum gives 1..255, never the 0 that would end the string early.
        for (int n = length(random); n > 0; n--)
            text.push_back(static_cast<uint8_t>(1 + byte(random) % 255));
        const int8_t font = fonts[byte(random) % 6];
        const auto x = static_cast<uint8_t>(byte(random));
        // half the runs on a page boundary, where whole bytes are stored
        auto y = static_cast<uint8_t>(byte(random));
        // Odd runs round y down to a multiple of 8, for example 61 to 56.
        if (run % 2)
            y = static_cast<uint8_t>(y & ~7);

        std::memcpy(framebuffer, before.data(), before.size());
        LCD_SetFont(font);
        LCD_PrintXY(x, y, text.c_str());
        ASSERT_EQ(test::framebuffer_bytes(), reference_of(before, font, x, y, text.c_str()))
            << "font " << int(font) << " at " << int(x) << "," << int(y) << " length " << text.size();
    }
}

} // namespace
