// Serial byte output to the LCD controller on two plain GPIO outputs.
#include "board/board.h"

#include <bcm2835.h>

namespace {

// Four writes per clock phase are the link's whole timing: they keep each
// phase above the controller's minimum pulse width on the fastest Pi.
constexpr int WritesPerPhase = 4;

} // namespace

void SpiPutc(uint8_t value)
{
    for (int bit = 7; bit >= 0; bit--) {
        // The clock is high here, so the data line settles before the low
        // phase and holds through the rising edge that latches it.
        if (value & (1u << bit))
            bcm2835_gpio_set(PinLcdData);
        else
            bcm2835_gpio_clr(PinLcdData);
        for (int i = 0; i < WritesPerPhase; i++)
            bcm2835_gpio_clr(PinLcdClock);
        for (int i = 0; i < WritesPerPhase; i++)
            bcm2835_gpio_set(PinLcdClock);
    }
}
