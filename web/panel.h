// What the page shows of the virtual board, and how the page steers the run.
#pragma once

#include <cstdint>

namespace web {

// The panel as tovanel-sim's PNG pictures show it: the 128 x 64 glass with a
// margin of bare glass around it, one canvas pixel per panel pixel.
constexpr int Margin = 6;
constexpr int PanelWidth = 128 + 2 * Margin;
constexpr int PanelHeight = 64 + 2 * Margin;

// RGBA, PanelWidth x PanelHeight, rows from the top: the glass as it stands,
// lit or unlit by the backlight, the ink as dark as the contrast makes it.
void paint_panel(uint8_t* rgba);

} // namespace web
