// Shared helpers of the test suites.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

namespace test {

using Pixel = std::pair<int, int>; // (x, y)

// Power-on state: the virtual board reset, framebuffer and drawing state zero.
void power_on();

bool pixel(int x, int y);           // framebuffer pixel
int count_pixels();                 // dark pixels of the framebuffer
std::set<Pixel> dark_pixels();      // every dark pixel of the framebuffer
void fill_framebuffer(uint8_t byte);

} // namespace test
