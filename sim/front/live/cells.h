// The glass drawn in terminal cells: half blocks (1 x 2 pixels a cell) or
// braille (2 x 4), both of the panel's 2:1 shape in cells twice as tall as
// they are wide; in ASCII where the terminal shows no UTF-8; in the
// panel's colours where the terminal has colour; and only the cells that
// changed rewritten.
#pragma once

#include "sim/front/captures/look.h"
#include "sim/front/live/abilities.h"
#include "sim/front/run/run.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::front::live {

// The panel's look, as in its pictures: the glass lit or unlit by the
// backlight, the ink as dark as the contrast (the controller's electronic
// volume) drives it.
struct Shade {
    Rgb glass, ink;
    bool operator==(const Shade&) const = default;
};
Shade shade(bool backlight, uint8_t volume);

struct CellSize {
    int width, height; // pixels a cell
};
CellSize cell_size(Cells cells);
// The cells of the glass with its frame.
int frame_columns(Cells cells);
int frame_rows(Cells cells);

// The cells that fit a screen of columns x rows that must also hold
// extra_rows below the frame: the wanted ones if they fit, for Auto the
// largest that fit; nullopt when none fits.
std::optional<Cells> fit(Cells wanted, int columns, int rows, int extra_rows);

// The UTF-8 character of a cell whose pixel (dx, dy) is bit dy * width + dx,
// or with ascii its ASCII stand-in.
const char* glyph(Cells cells, uint8_t mask, bool ascii = false);

// The colour indexes of the glass and the ink of a shade in a palette of 8,
// 16 or 256 colours.
struct ColourPair {
    int glass, ink;
    bool operator==(const ColourPair&) const = default;
};
ColourPair indexed(Palette palette, const Shade& shade);

class GlassPainter {
public:
    // A new layout: the next paint() draws the frame and every cell with the
    // terminal's control strings and colours, in ASCII when ascii is set or
    // the terminal has no UTF-8. The frame's top left corner is at row,
    // column (1-based). The abilities are kept by reference.
    void reset(Cells cells, const Abilities& terminal, bool ascii, int row, int column);
    // Appends to out the escapes that turn the glass last painted into this
    // one, nothing when they are the same; the glass in the framebuffer's
    // layout, as sim::glass() gives it.
    void paint(std::string& out, const Glass& glass, const Shade& shade);

private:
    Cells cells_ = Cells::Half;
    const Abilities* terminal_ = nullptr;
    bool ascii_ = false;
    int row_ = 1, column_ = 1;
    std::vector<uint8_t> shown_; // mask of each cell on the screen
    std::optional<Shade> shade_; // colours on the screen, nullopt: nothing painted
};

} // namespace sim::front::live
