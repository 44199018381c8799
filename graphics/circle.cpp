// placeholder, to be written
#include "graphics/lcd.h"

void LCD_DrawCircle(uint8_t, uint8_t, uint8_t) {}
void LCD_DrawEllipse(uint16_t, uint16_t, uint8_t, uint8_t) {}
