// Pin map and set-up of the board.
#include "board/board.h"

#include <bcm2835.h>

uint8_t PinButton[5];

namespace {

// Button 1 moved from GPIO 21 to GPIO 27 when the Pi's header changed with
// board revision 2.
constexpr uint8_t ButtonPinsRev1[5] = {17, 21, 22, 23, 24};
constexpr uint8_t ButtonPinsRev2[5] = {17, 27, 22, 23, 24};

constexpr uint8_t OutputPins[] = {PinLcdData, PinLcdClock, PinLcdReset, PinLcdSelect, PinLcdA0, PinBacklight};

} // namespace

int TovanelHwInit()
{
    const int revision = GetRaspberryHwRevision();
    if (!bcm2835_init())
        return 0;

    const uint8_t* pins = revision == 2 ? ButtonPinsRev2 : ButtonPinsRev1;
    for (int i = 0; i < 5; i++)
        PinButton[i] = pins[i];
    for (uint8_t pin : PinButton)
        bcm2835_gpio_fsel(pin, BCM2835_GPIO_FSEL_INPT);
    for (uint8_t pin : PinButton)
        bcm2835_gpio_set_pud(pin, BCM2835_GPIO_PUD_UP);
    // No level is written: the driver and the backlight set their own.
    for (uint8_t pin : OutputPins)
        bcm2835_gpio_fsel(pin, BCM2835_GPIO_FSEL_OUTP);

    ButtonPressed = 0;
    ButtonMem = 0;
    Button = 0;
    return 1;
}
