// Leaves the board dark after the demo ended. The demo runs until it is
// killed, so it may have been stopped anywhere, in the middle of a byte to
// the controller or of the controller's reset pulse.
#include "dark/dark.h"

#include "board/board.h"
#include "graphics/lcd.h"

#include <bcm2835.h>

namespace {

// Display off, then all pixels on: together the controller's power-save
// mode, which keeps the display RAM. The demo's start resets the controller.
constexpr uint8_t PowerSaveSequence[] = {
    0xAE, // display off
    0xA5, // all pixels on
};

} // namespace

int DarkBoard()
{
    if (!TovanelHwInit())
        return 0;
    // A byte cut short by the demo's end is dropped when chip select goes
    // high, so the commands below are taken whole. (A controller still held
    // in reset shows nothing anyway.)
    bcm2835_gpio_set(PinLcdSelect);
    for (uint8_t byte : PowerSaveSequence)
        lcd_write_cmd(byte);
    SetBacklight(0);
    return 1;
}
