// The five buttons by their bit of the program's button masks (Button,
// ButtonPressed), and holding them on the virtual board.
#pragma once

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

// Holds the buttons of mask down on the board and lets the other ones go:
// button i, bit 1 << i, on the line the board's revision wires it to.
inline void hold_buttons(uint8_t mask)
{
    for (int i = 0; i < sim::ButtonCount; i++)
        sim::press(i, mask >> i & 1);
}

} // namespace test
