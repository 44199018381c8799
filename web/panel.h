// What the page shows of the virtual board.
#pragma once

#include "sim/front/captures/look.h"

#include <cstdint>

namespace web {

// One canvas pixel per panel pixel, margin included.
constexpr int PanelWidth = sim::front::PanelWidth;
constexpr int PanelHeight = sim::front::PanelHeight;

// RGBA, PanelWidth x PanelHeight, rows from the top: the glass as it stands,
// lit or unlit by the backlight, the ink as dark as the contrast makes it.
void paint_panel(uint8_t* rgba);

} // namespace web
