// Pictures compared pixel by pixel, for the kit's picture tests: what
// differs, where, and a picture that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim::picture_test {

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel, row by row
};

// A PNG of any kind read as 8-bit RGB. False with the reason.
bool read_png(const std::string& path, Picture& picture, std::string& error);
bool write_png(const std::string& path, const Picture& picture, std::string& error);

struct Difference {
    bool sizes_differ = false;
    uint64_t pixels = 0;                              // that differ
    uint32_t left = 0, top = 0, right = 0, bottom = 0; // their box, inclusive
};

Difference compare(const Picture& drawn, const Picture& reference);
// The reference faded, each pixel that differs in the drawn picture red.
// For pictures of one size.
Picture difference_picture(const Picture& drawn, const Picture& reference);

} // namespace sim::picture_test
