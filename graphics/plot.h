// The glass's geometry and the plotting rules that every drawing operation
// shares: a pixel off the glass (graphics/lcd.h) is skipped, any other is set (dark)
// or cleared.
#pragma once

#include "graphics/lcd.h"

constexpr int LcdPositions = 256; // 8-bit coordinates: a shape running past 255 comes back at 0

inline void lcd_plot(uint8_t x, uint8_t y, bool dark)
{
    if (x >= LcdColumns || y >= LcdRows)
        return;
    uint8_t& byte = framebuffer[x * LcdPages + y / LcdPageRows];
    const uint8_t bit = static_cast<uint8_t>(1u << (y % LcdPageRows));
    if (dark)
        byte |= bit;
    else
        byte &= static_cast<uint8_t>(~bit);
}
