// The seven bcm2835 calls of the Pi's programs, which are linked with
// --wrap for them (CMakeLists.txt): the real libbcm2835, or RP1's block,
// as bcm2835_init finds the board. bcm2835_delay needs neither and is not
// wrapped.
#include "pi/chip.h"
#include "pi/map.h"
#include "pi/rp1.h"

#include <cstdint>

extern "C" {
int __real_bcm2835_init();
void __real_bcm2835_gpio_fsel(uint8_t pin, uint8_t mode);
void __real_bcm2835_gpio_set_pud(uint8_t pin, uint8_t pud);
void __real_bcm2835_gpio_set(uint8_t pin);
void __real_bcm2835_gpio_clr(uint8_t pin);
uint8_t __real_bcm2835_gpio_lev(uint8_t pin);
}

namespace {

// RP1's block once bcm2835_init mapped it; null on every other board.
volatile uint32_t* Rp1;

} // namespace

extern "C" int __wrap_bcm2835_init()
{
    if (pi::DetectChip(pi::CompatiblePath, pi::Rp1BlockPath) == pi::GpioChip::Bcm2835)
        return __real_bcm2835_init();
    Rp1 = pi::MapRp1Block(pi::Rp1BlockPath);
    return Rp1 ? 1 : 0;
}

extern "C" void __wrap_bcm2835_gpio_fsel(uint8_t pin, uint8_t mode)
{
    if (Rp1)
        pi::rp1::GpioFsel(Rp1, pin, mode);
    else
        __real_bcm2835_gpio_fsel(pin, mode);
}

extern "C" void __wrap_bcm2835_gpio_set_pud(uint8_t pin, uint8_t pud)
{
    if (Rp1)
        pi::rp1::GpioSetPud(Rp1, pin, pud);
    else
        __real_bcm2835_gpio_set_pud(pin, pud);
}

extern "C" void __wrap_bcm2835_gpio_set(uint8_t pin)
{
    if (Rp1)
        pi::rp1::GpioSet(Rp1, pin);
    else
        __real_bcm2835_gpio_set(pin);
}

extern "C" void __wrap_bcm2835_gpio_clr(uint8_t pin)
{
    if (Rp1)
        pi::rp1::GpioClr(Rp1, pin);
    else
        __real_bcm2835_gpio_clr(pin);
}

extern "C" uint8_t __wrap_bcm2835_gpio_lev(uint8_t pin)
{
    if (Rp1)
        return pi::rp1::GpioLev(Rp1, pin);
    return __real_bcm2835_gpio_lev(pin);
}
