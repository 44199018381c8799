// The one plotting rule of every drawing operation: a pixel off the 128 x 64
// glass is skipped, any other is set (dark) or cleared.
#pragma once

#include "graphics/lcd.h"

inline void lcd_plot(uint8_t x, uint8_t y, bool dark)
{
    if (x > 127 || y > 63)
        return;
    uint8_t& byte = framebuffer[x * 8 + y / 8];
    const uint8_t bit = static_cast<uint8_t>(1u << (y % 8));
    if (dark)
        byte |= bit;
    else
        byte &= static_cast<uint8_t>(~bit);
}
