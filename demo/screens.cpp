// The still views: logo (0), bitmap (2), font samples (3) and text (6).
//
// Each draws its whole picture on every call, so it looks the same whatever
// the view before it left behind. Text cells are opaque: where two lines
// overlap, the one printed later wins.
#include "demo/demo.h"
#include "graphics/lcd.h"

namespace {

// Font numbers as LCD_SetFont takes them.
constexpr int8_t FontSmall = 0;   // 6 x 8
constexpr int8_t FontFixed = 1;   // 8 x 15
constexpr int8_t FontLucida = 2;  // 10 x 16
constexpr int8_t FontTerminal = 3; // 12 x 16

// Fits the line in the 8-pixel font.
constexpr char WebAddress[] = "tovanel.example";
constexpr int FixedFontWidth = 8;
static_assert(sizeof WebAddress - 1 <= LcdColumns / FixedFontWidth);

} // namespace

void DemoLogo()
{
    LCD_ClearScreen();
    LCD_DrawBitmap(0, 0, bmp_raspi);
    LCD_SetFont(FontSmall);
    LCD_PrintXY(70, 4, "Tovanel");
    LCD_PrintXY(75, 14, "Project");
    LCD_PrintXY(68, 32, "powered by");
    LCD_PrintXY(70, 42, "Corvanta");
    LCD_PrintXY(62, 52, "Engineering");
}

// No clearing: the picture covers the whole glass, and the caption sits in
// the blank corner the picture leaves for it.
void DemoBitmap()
{
    LCD_DrawBitmap(0, 0, bmp_men);
    LCD_SetFont(FontFixed);
    LCD_PrintXY(6, 0, "Bitmap");
}

// Each sample starts right below the character height of the one above.
void DemoFont()
{
    LCD_ClearScreen();
    LCD_SetFont(FontSmall);
    LCD_PrintXY(0, 0, "Font 0");
    LCD_SetFont(FontFixed);
    LCD_PrintXY(0, 8, "Font 1");
    LCD_SetFont(FontLucida);
    LCD_PrintXY(0, 23, "Font 2");
    LCD_SetFont(FontTerminal);
    LCD_PrintXY(0, 39, "Font 3");
}

// The address line starts four rows into the title's 16-row cells and, being
// printed later, overwrites their bottom rows where the two lines meet.
void DemoText()
{
    LCD_ClearScreen();
    LCD_SetFont(FontFixed);
    LCD_PrintXY(30, 0, "Tovanel");
    LCD_PrintXY(0, 12, WebAddress);
    LCD_SetFont(FontSmall);
    LCD_PrintXY(8, 29, "128 x 64 Pixel (BW)");
    LCD_PrintXY(6, 38, "White LED Backlight");
    LCD_PrintXY(4, 47, "8 Lines with 21 Char ");
    LCD_PrintXY(4, 56, "in the smallest Font ");
}
