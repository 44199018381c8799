/*
 * Turns the one-bit glass into terminal text, packing blocks of pixels into a bit mask per cell
 * and looking up a glyph for each mask. A layout is chosen by size first, then reset() fixes it
 * and forgets what the screen holds, and paint() appends the escapes. reset() has to come before
 * the first paint(), which reads the abilities through the pointer stored there. The painter
 * remembers the masks and the shade last written, so an unchanged glass adds nothing to the
 * output. Colours are reduced to the terminal's palette just before the cells are written.
 */
#include "sim/front/live/cells.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim::front::live {
namespace {

constexpr int GlassWidth = PanelColumns;
constexpr int GlassHeight = PanelRows;

// Indexed by mask: bit 0 is the upper pixel, bit 1 the lower, so 2 gives the lower half block.
const char* const Halves[4] = {" ", "\u2580", "\u2584", "\u2588"};

// The order is shared with both frame arrays below; a piece moved here must move in them too.
enum FramePiece { FrameTopLeft, FrameTopRight, FrameBottomLeft, FrameBottomRight, FrameBar, FrameSide };
const char* const BoxFrame[6] = {"\u250c", "\u2510", "\u2514", "\u2518", "\u2500", "\u2502"};
const char* const AsciiFrame[6] = {"+", "+", "+", "+", "-", "|"};

// Braille: a cell's bit dy * 2 + dx is the dot of column dx, row dy.
struct BrailleTable {
    char text[256][4];
    BrailleTable()
    {
        // Unicode numbers the dots down the columns, with the bottom row last, while the mask runs
        // row by row; this maps one to the other. Mask 3, the top two pixels, gives 0x01 | 0x08,
        // so U+2809.
        static const uint8_t dots[8] = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};
        for (int mask = 0; mask < 256; mask++) {
            int code = 0x2800;
            for (int bit = 0; bit < 8; bit++)
                if (mask & 1 << bit)
                    code |= dots[bit];
            if (mask == 0) {
                std::strcpy(text[mask], " ");
                continue;
            }
            // The three-byte UTF-8 form, which all of U+2800 to U+28FF takes: U+2809 becomes e2 a0
            // 89.
            text[mask][0] = static_cast<char>(0xe0 | code >> 12);
            text[mask][1] = static_cast<char>(0x80 | (code >> 6 & 0x3f));
            text[mask][2] = static_cast<char>(0x80 | (code & 0x3f));
            text[mask][3] = 0;
        }
    }
};

// ASCII: a cell mostly dark is '#'; else its upper and lower halves are
// marked where any of their pixels is dark.
struct AsciiTable {
    const char* text[256];
    AsciiTable(int width, int height)
    {
        static const char* const marks[4] = {" ", "'", ".", ":"};
        // Only the masks the cell size can produce are filled, four for 1 x 2 cells, so a lookup
        // must not go beyond them.
        for (int mask = 0; mask < 1 << (width * height); mask++) {
            int dark = 0, halves = 0;
            for (int bit = 0; bit < width * height; bit++)
                if (mask & 1 << bit) {
                    dark++;
                    halves |= bit / width < height / 2 ? 1 : 2;
                }
            // Strictly more than half: in a 2 x 4 cell five dark pixels give '#', while the upper
            // four alone give the upper mark.
            text[mask] = 2 * dark > width * height ? "#" : marks[halves];
        }
    }
};

// Compares the nearest colour of the 6 x 6 x 6 cube with a grey of the ramp and takes the closer,
// the cube on a tie. Grey 128 is 135 at best in the cube but exactly 8 + 10 * 12 in the ramp, so
// it becomes 244; pure red becomes 16 + 36 * 5 = 196.
int Index256(Rgb c)
{
    static const int levels[6] = {0, 95, 135, 175, 215, 255};
    auto nearest = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; i++)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v))
                best = i;
        return best;
    };
    const int r = nearest(c.r), g = nearest(c.g), b = nearest(c.b);
    const int grey = std::clamp((c.r + c.g + c.b) / 3 - 8, 0, 230) / 10; // 232 + n: 8 + 10 n
    auto distance = [&](int x, int y, int z) {
        return (x - c.r) * (x - c.r) + (y - c.g) * (y - c.g) + (z - c.b) * (z - c.b);
    };
    const int g8 = 8 + 10 * grey;
    if (distance(g8, g8, g8) < distance(levels[r], levels[g], levels[b]))
        return 232 + grey;
    return 16 + 36 * r + 6 * g + b;
}

// The first 16 colours as xterm shows them by default.
constexpr Rgb Basic[16] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0}, {0, 0, 238},   {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

int Nearest16(Rgb c)
{
    auto distance = [&](Rgb o) {
        return (o.r - c.r) * (o.r - c.r) + (o.g - c.g) * (o.g - c.g) + (o.b - c.b) * (o.b - c.b);
    };
    int best = 0;
    for (int i = 1; i < 16; i++)
        if (distance(Basic[i]) < distance(Basic[best]))
            best = i;
    return best;
}

void Colours(std::string& out, const Abilities& terminal, const Shade& s)
{
    if (terminal.palette == Palette::None)
        return;
    if (terminal.palette == Palette::TrueColour) {
        // terminfo has no capability of 24-bit colour; COLORTERM promises
        // the sequence that every such terminal takes.
        char text[64];
        std::snprintf(text, sizeof text, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", s.ink.r, s.ink.g, s.ink.b, s.glass.r,
                      s.glass.g, s.glass.b);
        out += text;
        return;
    }
    // The pair holds the glass first, but colours() takes the foreground first, which is the ink.
    const ColourPair pair = indexed(terminal.palette, s);
    out += terminal.colours(pair.ink, pair.glass);
}

} // namespace

ColourPair indexed(Palette palette, const Shade& s)
{
    if (palette == Palette::Indexed256)
        return {Index256(s.glass), Index256(s.ink)};
    if (palette == Palette::Indexed8) // one grey only: an unlit panel's green
        return {s.glass == background(true) ? 7 : 2, 0};
    ColourPair pair = {Nearest16(s.glass), Nearest16(s.ink)};
    // Two different shades can land on the same basic colour, which would hide the drawing.
    if (pair.ink == pair.glass) // a faint ink on its glass is still ink
        pair.ink = pair.glass == 0 ? 7 : 0;
    return pair;
}

Shade shade(bool backlight, uint8_t volume)
{
    return {background(backlight), ink(backlight, volume)};
}

CellSize cell_size(Cells cells)
{
    return cells == Cells::Braille ? CellSize{2, 4} : CellSize{1, 2};
}

int frame_columns(Cells cells)
{
    return GlassWidth / cell_size(cells).width + 2;
}

int frame_rows(Cells cells)
{
    return GlassHeight / cell_size(cells).height + 2;
}

std::optional<Cells> fit(Cells wanted, int columns, int rows, int extra_rows)
{
    auto fits = [&](Cells c) { return frame_columns(c) <= columns && frame_rows(c) + extra_rows <= rows; };
    // An explicit choice is never swapped for the other size; only Auto falls back from half
    // blocks to braille.
    if (wanted != Cells::Auto)
        return fits(wanted) ? std::optional(wanted) : std::nullopt;
    for (Cells c : {Cells::Half, Cells::Braille})
        if (fits(c))
            return c;
    return std::nullopt;
}

const char* glyph(Cells cells, uint8_t mask, bool ascii)
{
    // Built on the first call and kept for the process, so the returned pointers stay valid.
    static const BrailleTable braille;
    static const AsciiTable ascii_halves(1, 2), ascii_braille(2, 4);
    if (cells == Cells::Braille)
        return ascii ? ascii_braille.text[mask] : braille.text[mask];
    return ascii ? ascii_halves.text[mask & 3] : Halves[mask & 3];
}

void GlassPainter::reset(Cells cells, const Abilities& terminal, bool ascii, int row, int column)
{
    cells_ = cells;
    terminal_ = &terminal;
    ascii_ = ascii || !terminal.utf8;
    row_ = row;
    column_ = column;
    shown_.clear();
    // An empty shade is what makes the next paint() draw the frame and every cell.
    shade_.reset();
}

void GlassPainter::paint(std::string& out, const Glass& glass, const Shade& s)
{
    const Abilities& terminal = *terminal_;
    const CellSize size = cell_size(cells_);
    const int columns = GlassWidth / size.width, rows = GlassHeight / size.height;
    if (!shade_) { // the frame
        const char* const* frame = ascii_ ? AsciiFrame : BoxFrame;
        std::string bar;
        for (int i = 0; i < columns; i++)
            bar += frame[FrameBar];
        out += terminal.normal;
        out += terminal.move(row_, column_);
        out += frame[FrameTopLeft] + bar + frame[FrameTopRight];
        for (int y = 1; y <= rows; y++) {
            out += terminal.move(row_ + y, column_);
            out += frame[FrameSide];
            out += terminal.move(row_ + y, column_ + columns + 1);
            out += frame[FrameSide];
        }
        out += terminal.move(row_ + rows + 1, column_);
        out += frame[FrameBottomLeft] + bar + frame[FrameBottomRight];
    }
    // Must be worked out before shade_ is overwritten. A changed shade rewrites all cells, since
    // unchanged masks still show the old colours, but leaves the frame alone.
    const bool all = !shade_ || !(*shade_ == s);
    if (all)
        shown_.assign(size_t(columns) * rows, 0xff);
    shade_ = s;
    std::string cells;
    for (int cy = 0; cy < rows; cy++) {
        // A written glyph moves the cursor one column on, so neighbours need no move: changed
        // cells 4, 5 and 9 cost moves before 4 and 9 only. Each row starts afresh.
        int next = -1; // the column the cursor stands at, -1 unknown
        for (int cx = 0; cx < columns; cx++) {
            uint8_t mask = 0;
            for (int dx = 0; dx < size.width; dx++) {
                const int x = cx * size.width + dx;
                for (int dy = 0; dy < size.height; dy++) {
                    const int y = cy * size.height + dy;
                    // The framebuffer goes column by column, PanelPages bytes each, with the top
                    // pixel of a byte in bit 0: x 3, y 10 is bit 2 of byte 3 * PanelPages + 1.
                    if (glass[size_t(x * PanelPages + y / 8)] >> (y % 8) & 1)
                        mask = static_cast<uint8_t>(mask | 1 << (dy * size.width + dx));
                }
            }
            uint8_t& shown = shown_[size_t(cy * columns + cx)];
            if (!all && shown == mask)
                continue;
            shown = mask;
            if (next != cx)
                cells += terminal.move(row_ + 1 + cy, column_ + 1 + cx);
            cells += glyph(cells_, mask, ascii_);
            next = cx + 1;
        }
    }
    // A freshly drawn frame never ends here, because every cell is written along with it.
    if (cells.empty())
        return; // nothing changed, nothing written
    Colours(out, terminal, s);
    out += cells;
    // Keeps the panel's colours from running into whatever is written next.
    out += terminal.normal;
}

} // namespace sim::front::live
