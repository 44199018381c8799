// The panel in the colours of tovanel-sim's PNG pictures, so that the page,
// the pictures and the films show the same board.
#include "sim/sim.h"
#include "web/panel.h"

#include <algorithm>

namespace web {
namespace {

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb Backlit = {216, 232, 242};
constexpr Rgb Unlit = {146, 154, 144};
constexpr Rgb Ink = {22, 26, 38};

uint8_t Mix(uint8_t from, uint8_t to, double amount)
{
    return static_cast<uint8_t>(from + (to - from) * amount + 0.5);
}

// A low electronic volume gives a faint picture; from about 16 up the ink
// is at its darkest.
double InkAmount()
{
    const double volume = std::min<double>(sim::contrast(), 16);
    return 0.45 + 0.55 * volume / 16;
}

void Put(uint8_t* pixel, Rgb c)
{
    pixel[0] = c.r;
    pixel[1] = c.g;
    pixel[2] = c.b;
    pixel[3] = 255;
}

} // namespace

void paint_panel(uint8_t* rgba)
{
    const Rgb background = sim::backlight() ? Backlit : Unlit;
    const double amount = InkAmount();
    const Rgb ink = {Mix(background.r, Ink.r, amount), Mix(background.g, Ink.g, amount),
                     Mix(background.b, Ink.b, amount)};
    for (int py = 0; py < PanelHeight; py++)
        for (int px = 0; px < PanelWidth; px++) {
            const int x = px - Margin, y = py - Margin;
            const bool dark = x >= 0 && x < 128 && y >= 0 && y < 64
                              && sim::glass_pixel(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
            Put(rgba + 4 * (py * PanelWidth + px), dark ? ink : background);
        }
}

} // namespace web
