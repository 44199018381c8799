// placeholder, to be generated
#include "graphics/lcd.h"

const uint8_t font_terminal_12x16[sizeof font_terminal_12x16] = {24, 12, 16};
