// Bitmaps: opaque copies into the framebuffer, positions taken mod 256, only
// the picture's own rows written; and the two built-in pictures.
#include "graphics/lcd.h"
#include "support/picture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class Bitmap : public testing::Test {
protected:
    void SetUp() override { test::power_on(); }
};

TEST_F(Bitmap, PartBandWritesOnlyThePicturesRows)
{
    const uint8_t three_by_five[] = {3, 5, 0x1F, 0x11, 0x1F};

    test::fill_framebuffer(0xFF);
    LCD_DrawBitmap(0, 0, three_by_five);
    Bytes expected(1024, 0xFF);
    expected[8] = 0xF1; // rows 1..3 of column 1 cleared, rows 5..7 untouched
    EXPECT_EQ(test::framebuffer_bytes(), expected);

    test::fill_framebuffer(0x00);
    LCD_DrawBitmap(0, 6, three_by_five);
    expected.assign(LcdFramebufferBytes, 0x00);
    expected[0] = 0xC0, expected[1] = 0x07;
    expected[8] = 0x40, expected[9] = 0x04;
    expected[16] = 0xC0, expected[17] = 0x07;
    EXPECT_EQ(test::framebuffer_bytes(), expected);

    // Same straddle on a dark framebuffer: rows 0..5 and 11..15 stay dark.
    test::fill_framebuffer(0xFF);
    LCD_DrawBitmap(0, 6, three_by_five);
    expected.assign(LcdFramebufferBytes, 0xFF);
    expected[8] = 0x7F, expected[9] = 0xFC;
    EXPECT_EQ(test::framebuffer_bytes(), expected);

    const uint8_t two_by_ten[] = {2, 10, 0xFF, 0x01, 0x03, 0xFE};
    test::fill_framebuffer(0x00);
    LCD_DrawBitmap(0, 0, two_by_ten);
    expected.assign(LcdFramebufferBytes, 0x00);
    expected[0] = 0xFF, expected[1] = 0x03; // of band 1 only rows 8 and 9
    expected[8] = 0x01, expected[9] = 0x02;
    EXPECT_EQ(test::framebuffer_bytes(), expected);
}

TEST_F(Bitmap, ZeroWidthOrHeightChangesNothing)
{
    const uint8_t no_width[] = {0, 8};
    const uint8_t no_height[] = {8, 0};
    for (const uint8_t* bitmap : {no_width, no_height}) {
        test::fill_framebuffer(0xA5);
        LCD_DrawBitmap(0, 0, bitmap);
        LCD_DrawBitmap(13, 5, bitmap);
        EXPECT_EQ(test::framebuffer_bytes(), Bytes(LcdFramebufferBytes, 0xA5));
    }
}

TEST_F(Bitmap, PositionsWrapAt256)
{
    // bmp_raspi at x = 200: columns 0..55 land on 200..255, the last on 0.
    test::fill_framebuffer(0xA5);
    LCD_DrawBitmap(200, 0, bmp_raspi);
    Bytes expected(1024, 0xA5);
    for (int page = 0; page < 8; page++)
        expected[page] = bmp_raspi[2 + 57 * page + 56];
    EXPECT_EQ(test::framebuffer_bytes(), expected);

    // bmp_men at y = 200: rows 0..55 land on 200..255, rows 56..63 on 0..7.
    test::fill_framebuffer(0xA5);
    LCD_DrawBitmap(0, 200, bmp_men);
    expected.assign(LcdFramebufferBytes, 0xA5);
    for (int x = 0; x < 128; x++)
        expected[x * 8] = bmp_men[2 + 128 * 7 + x];
    EXPECT_EQ(test::framebuffer_bytes(), expected);

    // A straddling band whose lower half wraps: rows 250..255 are off the
    // glass, rows 256 and 257 come back as rows 0 and 1.
    const uint8_t column[] = {1, 8, 0xC3};
    test::fill_framebuffer(0x00);
    LCD_DrawBitmap(127, 250, column);
    expected.assign(LcdFramebufferBytes, 0x00);
    expected[127 * 8] = 0x03;
    EXPECT_EQ(test::framebuffer_bytes(), expected);
}

TEST_F(Bitmap, PenColorPlaysNoPart)
{
    const uint8_t picture[] = {3, 5, 0x1F, 0x11, 0x1F};
    LCD_SetPenColor(0);
    LCD_DrawBitmap(40, 21, picture);
    const Bytes with_pen0 = test::framebuffer_bytes();
    test::fill_framebuffer(0);
    LCD_SetPenColor(1);
    LCD_DrawBitmap(40, 21, picture);
    EXPECT_EQ(test::framebuffer_bytes(), with_pen0);
    EXPECT_EQ(test::count_pixels(), 12);
}

TEST_F(Bitmap, MatchesThePixelRuleOnRandomArguments)
{
    std::mt19937 rng(20240607);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    for (int round = 0; round < 4000; round++) {
        // Some wider than the glass, whose columns come back past 255 while
        // their first ones are still on it.
        const int w = round % 8 == 3 ? below(256) : below(41);
        const int h = below(41);
        const int bands = (h + 7) / 8;
        Bytes bitmap(2 + static_cast<size_t>(w * bands));
        bitmap[0] = static_cast<uint8_t>(w);
        bitmap[1] = static_cast<uint8_t>(h);
        for (size_t i = 2; i < bitmap.size(); i++)
            bitmap[i] = static_cast<uint8_t>(rng());
        // Mostly near the glass, so that most calls draw something.
        const uint8_t x = static_cast<uint8_t>(round % 2 ? below(256) : below(170) - 40);
        const uint8_t y = static_cast<uint8_t>(round % 2 ? below(256) : below(110) - 40);

        test::Picture before;
        for (uint8_t& byte : before)
            byte = static_cast<uint8_t>(rng());
        test::Picture reference = before;
        test::paint_bitmap(reference, bitmap.data(), x, y);
        const Bytes expected(reference.begin(), reference.end());

        std::memcpy(framebuffer, before.data(), sizeof framebuffer);
        LCD_DrawBitmap(x, y, bitmap.data());
        ASSERT_EQ(test::framebuffer_bytes(), expected)
            << "w " << w << " h " << h << " at (" << int(x) << ", " << int(y) << ")";
    }
}

TEST(BuiltInBitmaps, TablesCarryTheirSize)
{
    EXPECT_EQ(sizeof bmp_raspi, 458u);
    EXPECT_EQ(bmp_raspi[0], 57);
    EXPECT_EQ(bmp_raspi[1], 64);
    EXPECT_EQ(sizeof bmp_men, 1026u);
    EXPECT_EQ(bmp_men[0], 128);
    EXPECT_EQ(bmp_men[1], 64);
}

TEST_F(Bitmap, MenCoversTheWholeGlass)
{
    for (uint8_t before : {0x00, 0xFF, 0x5A}) {
        test::fill_framebuffer(before);
        LCD_DrawBitmap(0, 0, bmp_men);
        for (int x = 0; x < 128; x++)
            for (int page = 0; page < 8; page++)
                ASSERT_EQ(framebuffer[x * 8 + page], bmp_men[2 + 128 * page + x])
                    << "column " << x << " page " << page << " over " << int(before);
    }
}

TEST_F(Bitmap, RaspiWritesItsOwnColumnsOnly)
{
    for (uint8_t before : {0x00, 0xFF}) {
        test::fill_framebuffer(before);
        LCD_DrawBitmap(0, 0, bmp_raspi);
        for (int x = 0; x < 128; x++)
            for (int page = 0; page < 8; page++) {
                const uint8_t want = x < 57 ? bmp_raspi[2 + 57 * page + x] : before;
                ASSERT_EQ(framebuffer[x * 8 + page], want) << "column " << x << " page " << page;
            }
    }
}

// The bitmap screen prints its caption over columns 6..53, rows 0..15.
TEST(BuiltInBitmaps, MenLeavesTheCaptionAreaBlank)
{
    for (int x = 6; x <= 53; x++)
        for (int band = 0; band < 2; band++)
            EXPECT_EQ(bmp_men[2 + 128 * band + x], 0) << "column " << x << " band " << band;
}

// Pictures, not filler: both have a fair share of dark pixels, and the
// raspberry reaches every edge of its area.
TEST(BuiltInBitmaps, PicturesAreDrawn)
{
    auto dark = [](const uint8_t* bitmap) {
        int n = 0;
        for (int i = 2; i < 2 + bitmap[0] * 8; i++)
            n += __builtin_popcount(bitmap[i]);
        return n;
    };
    EXPECT_GT(dark(bmp_raspi), 57 * 64 / 8);
    EXPECT_GT(dark(bmp_men), 128 * 64 / 8);

    test::power_on();
    LCD_DrawBitmap(0, 0, bmp_raspi);
    bool top = false, bottom = false, left = false, right = false;
    for (int x = 0; x < 57; x++)
        top |= test::pixel(x, 0), bottom |= test::pixel(x, 63);
    for (int y = 0; y < 64; y++)
        left |= test::pixel(0, y), right |= test::pixel(56, y);
    EXPECT_TRUE(top && bottom && left && right);
}

} // namespace
