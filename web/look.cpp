// The panel in the look of tovanel-sim's pictures, so that the page, the
// pictures and the films show the same board.
#include "sim/front/captures/look.h"
#include "web/panel.h"

namespace web {

void paint_panel(uint8_t* rgba)
{
    using namespace sim::front;
    const Panel panel = panel_now();
    const Rgb colours[2] = {background(panel.lit), ink(panel.lit, panel.volume)};
    for (int y = 0; y < PanelHeight; y++)
        for (int x = 0; x < PanelWidth; x++) {
            const Rgb c = colours[dark(panel, x, y)];
            uint8_t* pixel = rgba + 4 * (y * PanelWidth + x);
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
            pixel[3] = 255;
        }
}

} // namespace web
