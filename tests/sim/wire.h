// Driving the controller's lines by hand, one pin write at a time, so that
// the emulated controller is tested apart from the program's driver.
#pragma once

#include "sim/sim.h"
#include "support/support.h"

#include <bcm2835.h>

#include <cstdint>
#include <initializer_list>

namespace wire {

constexpr uint8_t A0 = 7, Select = 8, Data = 10, Clock = 11, Reset = 25, Backlight = 18;

inline void level(uint8_t pin, bool high)
{
    if (high)
        bcm2835_gpio_set(pin);
    else
        bcm2835_gpio_clr(pin);
}

// GPIO open, the six outputs made outputs and every controller line driven
// to its idle level: deselected, reset released, clock high.
inline void open()
{
    bcm2835_init();
    for (uint8_t pin : {Data, Clock, Reset, Select, A0, Backlight})
        bcm2835_gpio_fsel(pin, BCM2835_GPIO_FSEL_OUTP);
    for (uint8_t pin : {Reset, Select, Clock})
        level(pin, true);
}

// The same from power-on.
inline void ready()
{
    sim::reset();
    open();
}

// One bit as the board's serial output sends it: data while the clock is
// high, then a low phase and the rising edge that latches it.
inline void bit(bool value)
{
    level(Data, value);
    level(Clock, false);
    level(Clock, true);
}

inline void bits(uint8_t value, int count)
{
    for (int i = 7; i > 7 - count; i--)
        bit(value >> i & 1);
}

inline void byte(bool data, uint8_t value)
{
    level(Select, false);
    level(A0, data);
    bits(value, 8);
    level(Select, true);
}

inline void command(std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        byte(false, b);
}

inline void data(std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        byte(true, b);
}

// The program's own start-up settings: picture shown, unmirrored.
inline void display_on()
{
    for (uint8_t b : test::InitCommands)
        byte(false, b);
}

} // namespace wire
