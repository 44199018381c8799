// A board owner's program in the seven bcm2835 calls, as small as it gets:
// for the tests of what front ends make of a program that is not the demo.
#pragma once

#include "sim/sim.h"

#include <bcm2835.h>

#include <cstdint>
#include <vector>

namespace test {

inline void byte_to_controller(uint8_t byte)
{
    bcm2835_gpio_clr(sim::LineSelect);
    bcm2835_gpio_clr(sim::LineA0);
    for (int bit = 7; bit >= 0; bit--) {
        bcm2835_gpio_clr(sim::LineClock);
        byte >> bit & 1 ? bcm2835_gpio_set(sim::LineData) : bcm2835_gpio_clr(sim::LineData);
        bcm2835_gpio_set(sim::LineClock);
    }
    bcm2835_gpio_set(sim::LineSelect);
}

// A board owner's program in the seven calls: set-up, the controller's
// reset (a pulse of reset_ms, then recovery_ms before its first command),
// then loops of one sleep of tick_ms and a read of button 3. Returns the
// loops in which it found the button down (1 = the first).
inline std::vector<int> tiny_program(uint32_t reset_ms, uint32_t recovery_ms, uint32_t tick_ms, int loops)
{
    bcm2835_init();
    for (uint8_t line : {sim::LineA0, sim::LineSelect, sim::LineData, sim::LineClock, sim::LineReset})
        bcm2835_gpio_fsel(line, BCM2835_GPIO_FSEL_OUTP);
    const uint8_t button = sim::button_line(3);
    bcm2835_gpio_fsel(button, BCM2835_GPIO_FSEL_INPT);
    bcm2835_gpio_set_pud(button, BCM2835_GPIO_PUD_UP);
    bcm2835_gpio_clr(sim::LineReset);
    bcm2835_delay(reset_ms);
    bcm2835_gpio_set(sim::LineReset);
    bcm2835_delay(recovery_ms);
    byte_to_controller(0xAF); // display on
    std::vector<int> down;
    for (int loop = 1; loop <= loops; loop++) {
        bcm2835_delay(tick_ms);
        if (bcm2835_gpio_lev(button) == LOW)
            down.push_back(loop);
    }
    return down;
}

} // namespace test
