// placeholder, to be generated
#include "graphics/lcd.h"

const uint8_t bmp_raspi[sizeof bmp_raspi] = {57, 64};
