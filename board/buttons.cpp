// The five push-buttons: one sample per pin and poll, press edges.
#include "board/board.h"

#include <bcm2835.h>

uint8_t Button;
uint8_t ButtonMem;
uint8_t ButtonPressed;

void UpdateButtons()
{
    ButtonMem = Button;
    Button = 0;
    // A button pulls its pin to ground against the pull-up. No debouncing:
    // the caller's polling period is the filter.
    for (int i = 0; i < 5; i++)
        if (bcm2835_gpio_lev(PinButton[i]) == LOW)
            Button |= static_cast<uint8_t>(1u << i);
    ButtonPressed = Button & static_cast<uint8_t>(~ButtonMem);
}
