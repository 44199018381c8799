#include "sim/front/live/cells.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace sim::front::live {
namespace {

constexpr int GlassWidth = 128;
constexpr int GlassHeight = 64;

const char* const Halves[4] = {" ", "\u2580", "\u2584", "\u2588"};
// Bit 0 top left, 1 top right, 2 bottom left, 3 bottom right.
const char* const Quadrants[16] = {
    " ",      "\u2598", "\u259d", "\u2580", "\u2596", "\u258c", "\u259e", "\u259b",
    "\u2597", "\u259a", "\u2590", "\u259c", "\u2584", "\u2599", "\u259f", "\u2588",
};

// Braille: a cell's bit dy * 2 + dx is the dot of column dx, row dy.
struct BrailleTable {
    char text[256][4];
    BrailleTable()
    {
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
            text[mask][0] = static_cast<char>(0xe0 | code >> 12);
            text[mask][1] = static_cast<char>(0x80 | (code >> 6 & 0x3f));
            text[mask][2] = static_cast<char>(0x80 | (code & 0x3f));
            text[mask][3] = 0;
        }
    }
};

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

void Colours(std::string& out, Palette palette, const Shade& s)
{
    char text[64];
    if (palette == Palette::TrueColour)
        std::snprintf(text, sizeof text, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", s.ink.r, s.ink.g, s.ink.b, s.glass.r,
                      s.glass.g, s.glass.b);
    else if (palette == Palette::Indexed256)
        std::snprintf(text, sizeof text, "\x1b[38;5;%d;48;5;%dm", Index256(s.ink), Index256(s.glass));
    else
        return;
    out += text;
}

void MoveTo(std::string& out, int row, int column)
{
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
    out += text;
}

} // namespace

Palette palette_from_env()
{
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (!env("NO_COLOR").empty() || env("TERM").empty() || env("TERM") == "dumb")
        return Palette::None;
    if (env("COLORTERM") == "truecolor" || env("COLORTERM") == "24bit")
        return Palette::TrueColour;
    if (env("TERM").find("256col") != std::string::npos || env("TERM").find("direct") != std::string::npos)
        return Palette::Indexed256;
    return Palette::None;
}

Shade shade(bool backlight, uint8_t volume)
{
    return {background(backlight), ink(backlight, volume)};
}

CellSize cell_size(Cells cells)
{
    switch (cells) {
    case Cells::Quadrants: return {2, 2};
    case Cells::Braille: return {2, 4};
    default: return {1, 2};
    }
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
    if (wanted != Cells::Auto)
        return fits(wanted) ? std::optional(wanted) : std::nullopt;
    for (Cells c : {Cells::Half, Cells::Quadrants, Cells::Braille})
        if (fits(c))
            return c;
    return std::nullopt;
}

const char* glyph(Cells cells, uint8_t mask)
{
    static const BrailleTable braille;
    switch (cells) {
    case Cells::Quadrants: return Quadrants[mask & 15];
    case Cells::Braille: return braille.text[mask];
    default: return Halves[mask & 3];
    }
}

void GlassPainter::reset(Cells cells, Palette palette, int row, int column)
{
    cells_ = cells;
    palette_ = palette;
    row_ = row;
    column_ = column;
    shown_.clear();
    shade_.reset();
}

void GlassPainter::paint(std::string& out, const std::array<uint8_t, 1024>& glass, const Shade& s)
{
    const CellSize size = cell_size(cells_);
    const int columns = GlassWidth / size.width, rows = GlassHeight / size.height;
    if (!shade_) { // the frame
        std::string bar;
        for (int i = 0; i < columns; i++)
            bar += "\u2500";
        out += "\x1b[0m";
        MoveTo(out, row_, column_);
        out += "\u250c" + bar + "\u2510";
        for (int y = 1; y <= rows; y++) {
            MoveTo(out, row_ + y, column_);
            out += "\u2502";
            MoveTo(out, row_ + y, column_ + columns + 1);
            out += "\u2502";
        }
        MoveTo(out, row_ + rows + 1, column_);
        out += "\u2514" + bar + "\u2518";
    }
    const bool all = !shade_ || !(*shade_ == s);
    if (all)
        shown_.assign(size_t(columns) * rows, 0xff);
    shade_ = s;
    std::string cells;
    for (int cy = 0; cy < rows; cy++) {
        int next = -1; // the column the cursor stands at, -1 unknown
        for (int cx = 0; cx < columns; cx++) {
            uint8_t mask = 0;
            for (int dx = 0; dx < size.width; dx++) {
                const int x = cx * size.width + dx;
                for (int dy = 0; dy < size.height; dy++) {
                    const int y = cy * size.height + dy;
                    if (glass[size_t(x * 8 + y / 8)] >> (y % 8) & 1)
                        mask = static_cast<uint8_t>(mask | 1 << (dy * size.width + dx));
                }
            }
            uint8_t& shown = shown_[size_t(cy * columns + cx)];
            if (!all && shown == mask)
                continue;
            shown = mask;
            if (next != cx)
                MoveTo(cells, row_ + 1 + cy, column_ + 1 + cx);
            cells += glyph(cells_, mask);
            next = cx + 1;
        }
    }
    if (cells.empty())
        return; // nothing changed, nothing written
    Colours(out, palette_, s);
    out += cells;
    out += "\x1b[0m";
}

} // namespace sim::front::live
