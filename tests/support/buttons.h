// The five buttons by their bit of the button masks (Button, ButtonPressed),
// and holding them on the virtual board.
#pragma once

#include "board/board.h"
#include "sim/sim.h"

#include <cstdint>

namespace test {

namespace buttons {
constexpr uint8_t Up = 0x01;       // contrast up
constexpr uint8_t Previous = 0x02; // previous view
constexpr uint8_t Light = 0x04;    // backlight on and off
constexpr uint8_t Next = 0x08;     // next view
constexpr uint8_t Down = 0x10;     // contrast down
} // namespace buttons

// Holds the buttons of mask down and lets the other ones go, on the pins
// that TovanelHwInit gave them.
inline void hold_buttons(uint8_t mask)
{
    for (int i = 0; i < 5; i++)
        sim::hold(PinButton[i], mask >> i & 1);
}

} // namespace test
