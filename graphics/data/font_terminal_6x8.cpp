// placeholder, to be generated
#include "graphics/lcd.h"

const uint8_t font_terminal_6x8[sizeof font_terminal_6x8] = {6, 6, 8};
