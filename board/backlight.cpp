/*
 * Any nonzero value lights the backlight; TovanelHwInit must first make its pin an output.
 */
#include "board/board.h"

#include <bcm2835.h>

void SetBacklight(uint8_t on)
{
    if (on)
        bcm2835_gpio_set(PinBacklight);
    else
        bcm2835_gpio_clr(PinBacklight);
}
