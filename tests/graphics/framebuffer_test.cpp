// Framebuffer layout, single pixels and the drawing state.
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/support.h"

#include <gtest/gtest.h>

namespace {

// Each column is eight consecutive bytes, top page first, so a pixel is in byte x * 8 + y / 8 at
// bit y % 8. For (3, 13) that is 24 + 1 = 25 and bit 5, 0x20.
TEST(PutPixel, BitOfItsColumnByte)
{
    struct {
        uint8_t x, y;
        int byte;
        uint8_t bits;
    } cases[] = {
        {0, 0, 0, 0x01},
        {1, 8, 9, 0x01},
        {3, 13, 25, 0x20},
        {127, 63, 1023, 0x80},
    };
    for (const auto& c : cases) {
        test::power_on();
        LCD_PutPixel(c.x, c.y, 1);
        EXPECT_EQ(framebuffer[c.byte], c.bits) << int(c.x) << "," << int(c.y);
        // Comparing one byte would miss a stray pixel in another, so the total is checked as well.
        EXPECT_EQ(test::count_pixels(), 1);
    }
}

TEST(PutPixel, OffTheGlassChangesNothing)
{
    test::power_on();
    // Without a range test (128, 0) would index byte 1024, just past the buffer, and (0, 64) would
    // land in byte 8, the top of column 1.
    for (auto [x, y] : {std::pair{128, 0}, {0, 64}, {255, 255}, {200, 10}})
        LCD_PutPixel(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1);
    EXPECT_EQ(test::count_pixels(), 0);
}

TEST(PutPixel, ColourNotPenColour)
{
    test::power_on();
    // With pen 0 in force, a dark pixel can only come from the colour argument.
    LCD_SetPenColor(0);
    LCD_PutPixel(10, 10, 1);
    EXPECT_TRUE(test::pixel(10, 10));
    LCD_PutPixel(10, 11, 2);
    EXPECT_TRUE(test::pixel(10, 11));
    LCD_SetPenColor(1);
    LCD_PutPixel(10, 10, 0);
    EXPECT_FALSE(test::pixel(10, 10));
    EXPECT_TRUE(test::pixel(10, 11)); // its neighbour in the same byte stays
}

TEST(DrawingState, SettersStoreSignedValues)
{
    test::power_on();
    LCD_SetFillColor(-1);
    LCD_SetPenColor(2);
    LCD_SetFont(-1);
    EXPECT_EQ(FillColor, -1);
    EXPECT_EQ(PenColor, 2);
    EXPECT_EQ(FontNumber, -1);
    LCD_ClearScreen();
    EXPECT_EQ(FillColor, -1); // clearing leaves the state alone
}

TEST(ClearScreen, ZeroesTheFramebufferAndSendsNothing)
{
    test::power_on();
    test::fill_framebuffer(0xFF);
    sim::record(true);
    LCD_ClearScreen();
    EXPECT_EQ(test::count_pixels(), 0);
    EXPECT_TRUE(sim::trace().empty());
}

} // namespace
