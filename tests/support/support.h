// Shared helpers of the test suites.
#pragma once

#include "sim/sim.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

using Pixel = std::pair<int, int>; // (x, y)

// Power-on state: the virtual board reset, framebuffer and drawing state zero.
void power_on();

bool pixel(int x, int y);           // framebuffer pixel
int count_pixels();                 // dark pixels of the framebuffer
std::set<Pixel> dark_pixels();      // every dark pixel of the framebuffer
void fill_framebuffer(uint8_t byte);
std::vector<uint8_t> framebuffer_bytes(); // a copy of the framebuffer

// One byte as the driver framed it on the pins.
struct Framed {
    bool data; // A0 high
    uint8_t byte;
    bool operator==(const Framed&) const = default;
};
Framed cmd(uint8_t byte);
Framed dat(uint8_t byte);

// LCD_Init's command bytes in the order it sends them, and the same framed.
constexpr uint8_t InitCommands[] = {
    sim::command_byte("reset"),
    sim::command_byte("start line", 0),
    sim::command_byte("segment direction reversed"),
    sim::command_byte("common direction normal"),
    sim::command_byte("all pixels from RAM"),
    sim::command_byte("display normal"),
    sim::command_byte("bias 1/9"),
    sim::command_byte("power control", 7), // booster, regulator, follower
    sim::command_byte("resistor ratio", 7),
    sim::command_byte("electronic volume"), 8,
    sim::command_byte("advanced program control"), 0x90, // temperature compensation, no wrap-around
    sim::command_byte("display on"),
};
std::vector<Framed> framed_init();

// Decodes trace entries [begin, end) into framed bytes, insisting on the
// exact pin sequence of every byte: select low, A0, then per bit one data
// write, four clock-low and four clock-high writes, then deselect. The first
// entry that breaks it fails the test.
std::vector<Framed> framed_bytes(const std::vector<sim::TraceEntry>& trace, size_t begin = 0,
                                 size_t end = SIZE_MAX);

// The demo's banner up to its build stamp, of the project's version:
// "Tovanel Demo V<version> by Quennard [".
constexpr const char* BannerHead = "Tovanel Demo V" TOVANEL_VERSION " by Quennard [";
// A regular expression that matches exactly text.
std::string literally(const std::string& text);

// Runs f with standard output captured and returns what it printed.
template <typename F> std::string stdout_of(F f);

} // namespace test

#include <gtest/gtest.h>

template <typename F> std::string test::stdout_of(F f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}
