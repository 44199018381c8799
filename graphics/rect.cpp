// placeholder, to be written
#include "graphics/lcd.h"

void LCD_DrawRect(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
