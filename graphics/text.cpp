// placeholder, to be written
#include "graphics/lcd.h"

void LCD_PrintXY(uint8_t, uint8_t, const uint8_t*) {}
