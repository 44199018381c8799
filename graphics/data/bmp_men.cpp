// placeholder, to be generated
#include "graphics/lcd.h"

const uint8_t bmp_men[sizeof bmp_men] = {128, 64};
