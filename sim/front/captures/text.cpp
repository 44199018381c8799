// The glass as text for a terminal.
#include "sim/front/captures/glass.h"
#include "sim/sim.h"

namespace sim::front {
namespace {

constexpr int Width = PanelColumns;
constexpr int Height = PanelRows;

// Takes a string, not a char, because a frame character is several bytes in UTF-8. An n of 0 gives
// an empty string.
std::string Repeat(const char* s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

std::string Blocks()
{
    // Indexed by top pixel + 2 * bottom pixel.
    static const char* const halves[4] = {" ", "\u2580", "\u2584", "\u2588"};
    std::string out = "\u250c" + Repeat("\u2500", Width) + "\u2510\n";
    // Each line of text covers rows y and y + 1, so Height has to be even for the last pair to
    // stay on the glass.
    for (int y = 0; y < Height; y += 2) {
        out += "\u2502";
        for (int x = 0; x < Width; x++) {
            const int top = glass_pixel(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
            const int bottom = glass_pixel(static_cast<uint8_t>(x), static_cast<uint8_t>(y + 1));
            // A light pixel above a dark one gives 0 + 2 * 1 = 2, the lower half block.
            out += halves[top + 2 * bottom];
        }
        out += "\u2502\n";
    }
    out += "\u2514" + Repeat("\u2500", Width) + "\u2518\n";
    return out;
}

std::string Ascii()
{
    std::string out;
    // One extra character per row for the line feed, which makes this the exact final size.
    out.reserve((Width + 1) * Height);
    for (int y = 0; y < Height; y++) {
        for (int x = 0; x < Width; x++)
            out += glass_pixel(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) ? '#' : '.';
        out += '\n';
    }
    return out;
}

} // namespace

std::string glass_text(TextStyle style)
{
    return style == TextStyle::Blocks ? Blocks() : Ascii();
}

} // namespace sim::front
