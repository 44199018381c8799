// The five buttons by their bit of the program's button masks (Button,
// ButtonPressed), and holding them on the virtual board.
#pragma once

#include "sim/sim.h"

#include <cstdint>
#include <string_view>

namespace test {

// The mask bit of the button the board names so: bit 1 << i for button i.
consteval uint8_t mask_of(std::string_view name)
{
    for (int i = 0; i < sim::ButtonCount; i++)
        if (name == sim::ButtonNames[i])
            return static_cast<uint8_t>(1u << i);
    throw "no button of that name"; // at compile time: the build stops here
}

namespace buttons {
constexpr uint8_t Up = mask_of("up");         // contrast up
constexpr uint8_t Previous = mask_of("prev"); // previous view
constexpr uint8_t Light = mask_of("light");   // backlight on and off
constexpr uint8_t Next = mask_of("next");     // next view
constexpr uint8_t Down = mask_of("down");     // contrast down
} // namespace buttons

// Holds the buttons of mask down on the board and lets the other ones go:
// button i, bit 1 << i, on the line the board's revision wires it to.
inline void hold_buttons(uint8_t mask)
{
    for (int i = 0; i < sim::ButtonCount; i++)
        sim::press(i, mask >> i & 1);
}

} // namespace test
