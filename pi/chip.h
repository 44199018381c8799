// Which GPIO block the board has: the BCM283x's, which libbcm2835 drives
// (every Pi from the first Model B to the Pi 400), or RP1's (Pi 5, Pi 500,
// Compute Module 5).
#pragma once

#include <cstddef>

namespace pi {

// The files the choice is made from, and RP1's block.
inline constexpr char CompatiblePath[] = "/proc/device-tree/compatible";
inline constexpr char Rp1BlockPath[] = "/dev/gpiomem0";

enum class Soc {
    Bcm2712, // the Pi 5's, whose GPIO is RP1's
    Bcm283x, // any other SoC of the Pi family: brcm,bcm2835 to brcm,bcm2711
    Unnamed, // no file, or no whole name of a Pi's SoC in it
};

enum class GpioChip { Bcm2835, Rp1 };

// The SoC that a device tree's compatible property names: its strings,
// each ended by a NUL.
Soc SocOfCompatible(const char* data, size_t size);

// The device tree decides where it names a Pi's SoC; where it names none,
// RP1's block decides by being there.
GpioChip ChipOf(Soc soc, bool rp1BlockThere);

// Both, from the files.
GpioChip DetectChip(const char* compatiblePath, const char* rp1BlockPath);

} // namespace pi
