#include "pi/rp1.h"

#include <bcm2835.h>

namespace pi::rp1 {
namespace {

// Set-up only: the serial link's writes never read.
void Modify(volatile uint32_t* word, uint32_t clear, uint32_t set)
{
    *word = (*word & ~clear) | set;
}

} // namespace

void GpioFsel(volatile uint32_t* block, uint8_t pin, uint8_t mode)
{
    if (pin >= Bank0Pins || (mode != BCM2835_GPIO_FSEL_INPT && mode != BCM2835_GPIO_FSEL_OUTP))
        return;
    // FUNCSEL in one store, never through NULL or another function; CTRL's
    // other fields stay as they were.
    Modify(&block[reg::Ctrl(pin)], FuncselMask, FuncselSysRio);
    // The pad both takes input and drives: OE alone decides the direction.
    Modify(&block[reg::Pad(pin)], PadOutputDisable, PadInputEnable);
    if (mode == BCM2835_GPIO_FSEL_OUTP)
        block[reg::OutputEnable + reg::Set] = 1u << pin;
    else
        block[reg::OutputEnable + reg::Clr] = 1u << pin;
}

void GpioSetPud(volatile uint32_t* block, uint8_t pin, uint8_t pud)
{
    if (pin >= Bank0Pins || pud > BCM2835_GPIO_PUD_UP)
        return;
    // Set directly in the pad: RP1 has no clocked pull sequence.
    const uint32_t pull = pud == BCM2835_GPIO_PUD_UP ? PadPullUp : pud == BCM2835_GPIO_PUD_DOWN ? PadPullDown : 0u;
    Modify(&block[reg::Pad(pin)], PadPullUp | PadPullDown, pull);
}

} // namespace pi::rp1
