// The colours of the glass and the pixels of a picture of it.
#include "sim/front/captures/look.h"
#include "sim/sim.h"

#include <algorithm>

namespace sim::front {
namespace {

constexpr Rgb Backlit = {216, 232, 242};
constexpr Rgb Unlit = {146, 154, 144};
constexpr Rgb Ink = {22, 26, 38};

uint8_t Mix(uint8_t from, uint8_t to, double amount)
{
    return static_cast<uint8_t>(from + (to - from) * amount + 0.5);
}

} // namespace

Panel panel_now()
{
    return {glass(), backlight(), contrast()};
}

Rgb background(bool lit)
{
    return lit ? Backlit : Unlit;
}

// A low electronic volume gives a faint picture; from DarkestVolume up the
// ink is at its darkest.
Rgb ink(bool lit, uint8_t volume)
{
    const Rgb bg = background(lit);
    const double amount = 0.45 + 0.55 * std::min(volume, DarkestVolume) / DarkestVolume;
    return {Mix(bg.r, Ink.r, amount), Mix(bg.g, Ink.g, amount), Mix(bg.b, Ink.b, amount)};
}

bool dark(const Panel& panel, int x, int y)
{
    x -= PanelMargin;
    y -= PanelMargin;
    if (x < 0 || x >= PanelColumns || y < 0 || y >= PanelRows)
        return false;
    return panel.glass[static_cast<size_t>(x * PanelPages + y / 8)] >> (y % 8) & 1;
}

} // namespace sim::front
