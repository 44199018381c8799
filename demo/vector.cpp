// View 4: a still picture of the shape operations drawn over one another.
//
// The tall rectangle and the fan of lines come before the pen colour is set,
// so its border and the lines take whatever pen the previous view left. Only
// until some view has set it since power-on is that 0: then the border does
// not show and the lines cut clear paths through the rectangle's fill.
#include "demo/demo.h"
#include "graphics/lcd.h"

namespace {

constexpr int8_t FillSet = 1;
constexpr int8_t FillClear = 0;
constexpr int8_t FillKeep = -1;

void DrawFan()
{
    LCD_DrawLine(0, 0, 127, 0);
    LCD_DrawLine(0, 0, 127, 16);
    LCD_DrawLine(0, 0, 127, 32);
    LCD_DrawLine(0, 0, 127, 48);
    LCD_DrawLine(0, 0, 127, 63);
}

} // namespace

void DemoVector()
{
    LCD_ClearScreen();
    LCD_SetFillColor(FillSet);
    LCD_DrawRect(110, 20, 120, 60, 1);
    DrawFan();
    LCD_SetPenColor(1);
    LCD_DrawCircle(63, 31, 31);
    LCD_DrawCircle(8, 50, 5);
    LCD_DrawEllipse(80, 40, 30, 10);
    LCD_SetFillColor(FillClear);
    LCD_DrawRect(12, 20, 40, 40, 3);
    LCD_SetFillColor(FillKeep);
    LCD_DrawRect(30, 50, 60, 60, 1);
}
