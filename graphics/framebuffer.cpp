// The picture in memory and the drawing state.
#include "graphics/lcd.h"
#include "graphics/plot.h"

#include <cstring>

// Holds the globals shared by the drawing code; PenColor is read when a shape is drawn, so
// changing it leaves earlier pixels alone.
uint8_t framebuffer[LcdFramebufferBytes];
int8_t PenColor;
int8_t FillColor;
int8_t FontNumber;

void LCD_SetPenColor(int8_t color) { PenColor = color; }
void LCD_SetFillColor(int8_t color) { FillColor = color; }
void LCD_SetFont(int8_t number) { FontNumber = number; }

void LCD_ClearScreen()
{
    std::memset(framebuffer, 0, sizeof framebuffer);
}

void LCD_PutPixel(uint8_t x, uint8_t y, uint8_t color)
{
    // PenColor plays no part here; x = 128 or y = 64 is skipped, not wrapped.
    lcd_plot(x, y, color != 0);
}
