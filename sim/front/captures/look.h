// What a picture of the board shows: the glass, lit or unlit, in the shade
// that the electronic volume gives, with a margin of bare glass around it.
// PNG and GIF share it, so a film and a still of one moment look the same.
#pragma once

#include "sim/sim.h"

#include <array>
#include <cstdint>

namespace sim::front {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
static_assert(sizeof(Rgb) == 3, "libpng and giflib take colour maps as RGB triples");

// One moment of the panel, as far as a picture shows it.
struct Panel {
    Glass glass{};                     // sim::glass() layout
    bool lit = false;                  // backlight
    uint8_t volume = 0;                // electronic volume, 0..63
    bool operator==(const Panel&) const = default;
};

constexpr int PanelMargin = 6; // panel pixels of bare glass around the picture
constexpr int PanelWidth = PanelColumns + 2 * PanelMargin;
constexpr int PanelHeight = PanelRows + 2 * PanelMargin;

// The panel as the virtual board shows it now.
Panel panel_now();

Rgb background(bool lit);
Rgb ink(bool lit, uint8_t volume);

// Ink steps of ink(): volumes from this one up look the same.
constexpr uint8_t DarkestVolume = 16;

// Whether panel pixel (x, y), margin included, is dark.
bool dark(const Panel& panel, int x, int y);

} // namespace sim::front
