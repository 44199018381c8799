// placeholder, to be written
#include "graphics/lcd.h"

void LCD_DrawLine(uint8_t, uint8_t, uint8_t, uint8_t) {}
