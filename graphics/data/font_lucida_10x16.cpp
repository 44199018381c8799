// placeholder, to be generated
#include "graphics/lcd.h"

const uint8_t font_lucida_10x16[sizeof font_lucida_10x16] = {20, 10, 16};
