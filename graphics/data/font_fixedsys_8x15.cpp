// placeholder, to be generated
#include "graphics/lcd.h"

const uint8_t font_fixedsys_8x15[sizeof font_fixedsys_8x15] = {16, 8, 15};
