#include "support/support.h"

#include "graphics/lcd.h"
#include "sim/sim.h"

#include <cstring>

namespace test {

void power_on()
{
    sim::reset();
    std::memset(framebuffer, 0, sizeof framebuffer);
    PenColor = 0;
    FillColor = 0;
    FontNumber = 0;
}

bool pixel(int x, int y)
{
    return framebuffer[x * 8 + y / 8] >> (y % 8) & 1;
}

int count_pixels()
{
    int n = 0;
    for (uint8_t byte : framebuffer)
        n += __builtin_popcount(byte);
    return n;
}

std::set<Pixel> dark_pixels()
{
    std::set<Pixel> pixels;
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 64; y++)
            if (pixel(x, y))
                pixels.insert({x, y});
    return pixels;
}

void fill_framebuffer(uint8_t byte)
{
    std::memset(framebuffer, byte, sizeof framebuffer);
}

} // namespace test
