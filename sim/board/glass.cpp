// What the panel shows of the controller's RAM. The panel's 128 columns are
// wired to segments 127..0 from the left and its 64 rows to commons 0..63
// from the top, so the driver's segment-reversed setting puts RAM columns
// 4..131 on the glass from left to right, unmirrored.
#include "sim/sim.h"

namespace sim {
namespace {

constexpr uint8_t Width = PanelColumns;
constexpr uint8_t Height = PanelRows;
constexpr uint8_t AllPower = 7; // booster, regulator and follower

bool Lit(const Controller& chip)
{
    return chip.display_on && chip.power == AllPower;
}

bool Shown(const Controller& chip, uint8_t x, uint8_t y)
{
    if (chip.all_on)
        return true;
    const uint8_t segment = Width - 1 - x;
    const uint8_t column = chip.seg_reversed ? ColumnCount - 1 - segment : segment;
    const uint8_t common = chip.com_reversed ? Height - 1 - y : y;
    const uint8_t line = (chip.start_line + common) % Height;
    const bool dark = chip.ram[line / 8][column] >> (line % 8) & 1;
    return dark != chip.inverse;
}

} // namespace

bool glass_pixel(uint8_t x, uint8_t y)
{
    const Controller& chip = lcd();
    return x < Width && y < Height && Lit(chip) && Shown(chip, x, y);
}

Glass glass()
{
    Glass picture{};
    const Controller& chip = lcd();
    if (!Lit(chip))
        return picture;
    for (uint8_t x = 0; x < Width; x++)
        for (uint8_t y = 0; y < Height; y++)
            if (Shown(chip, x, y))
                picture[x * PanelPages + y / 8] |= static_cast<uint8_t>(1u << (y % 8));
    return picture;
}

} // namespace sim
