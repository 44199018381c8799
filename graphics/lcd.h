// Graphics layer and controller driver of the Tovanel board's 128 x 64 LCD.
//
// The picture lives in `framebuffer`, 128 columns of 8 bytes: pixel (x, y) is
// bit (y % 8) of byte x * 8 + y / 8, bit 0 the top row of its band, a set bit
// dark. That is the controller's own data byte format, so an upload sends the
// bytes unchanged. Drawing only writes the framebuffer; LCD_WriteFramebuffer
// puts it on the glass.
#pragma once

#include <cstdint>

// The glass: LcdColumns x LcdRows pixels, the rows in LcdPages bands of
// LcdPageRows, one framebuffer byte a column of a band.
constexpr int LcdColumns = 128;
constexpr int LcdRows = 64;
constexpr int LcdPageRows = 8; // rows per framebuffer byte, and per band of a glyph or picture
constexpr int LcdPages = LcdRows / LcdPageRows;
constexpr int LcdFramebufferBytes = LcdColumns * LcdPages;

// Framebuffer and drawing state
extern uint8_t framebuffer[LcdFramebufferBytes];
extern int8_t PenColor;   // lines, circles, ellipses, rectangle borders: 0 clears, else sets
extern int8_t FillColor;  // rectangle interior: 1 sets, 0 clears, anything else leaves it
extern int8_t FontNumber; // 1, 2, 3 select their fonts, anything else the 6 x 8 font

void LCD_SetPenColor(int8_t color);
void LCD_SetFillColor(int8_t color);
void LCD_SetFont(int8_t number);
void LCD_ClearScreen();
void LCD_PutPixel(uint8_t x, uint8_t y, uint8_t color);

// Controller driver
void lcd_write_cmd(uint8_t byte);
void lcd_write_data(uint8_t byte);
void lcd_set_xy(uint8_t x, uint8_t page);
void LCD_SetContrast(uint8_t value);
void LCD_Init();
void LCD_WriteFramebuffer();

// Shapes, in PenColor (rectangle interiors in FillColor)
void LCD_DrawLine(uint8_t x0, uint8_t y0, uint8_t x1, uint8_t y1);
void LCD_DrawCircle(uint8_t x, uint8_t y, uint8_t r);
void LCD_DrawEllipse(uint16_t x, uint16_t y, uint8_t rx, uint8_t ry); // centre taken mod 256
void LCD_DrawRect(uint8_t x0, uint8_t y0, uint8_t x1, uint8_t y1, uint8_t w);

// Bitmaps and text, drawn opaque
void LCD_DrawBitmap(uint8_t x, uint8_t y, const uint8_t* bitmap);
void LCD_PrintXY(uint8_t x, uint8_t y, const uint8_t* text);
inline void LCD_PrintXY(uint8_t x, uint8_t y, const char* text)
{
    LCD_PrintXY(x, y, reinterpret_cast<const uint8_t*>(text));
}

// Constant tables. Fonts: glyph size, width, height, then the glyphs of
// codes 32..255. Bitmaps: width, height, then bands of 8 rows.
extern const uint8_t font_terminal_6x8[3 + 224 * 6];
extern const uint8_t font_fixedsys_8x15[3 + 224 * 16];
extern const uint8_t font_lucida_10x16[3 + 224 * 20];
extern const uint8_t font_terminal_12x16[3 + 224 * 24];
extern const uint8_t bmp_raspi[2 + 57 * 8];
extern const uint8_t bmp_men[2 + 128 * 8];
