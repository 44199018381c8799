// The live board's glass in terminal cells: the cells that fit, their
// characters, and the painter that rewrites only what changed.
#include "sim/front/live/cells.h"
#include "support/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace sim::front::live {
namespace {

using Glass = test::Picture;

void Set(Glass& g, int x, int y)
{
    test::put_pixel(g.data(), x, y, true);
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST(Cells, LargestThatFitsIsChosen)
{
    constexpr int Extra = 3; // status, keys, one pane line
    const struct {
        Cells wanted;
        int columns, rows;
        std::optional<Cells> chosen;
    } cases[] = {
        {Cells::Auto, 130, 37, Cells::Half},     {Cells::Auto, 129, 60, Cells::Quadrants},
        {Cells::Auto, 130, 36, Cells::Braille}  , {Cells::Auto, 80, 24, Cells::Braille},
        {Cells::Auto, 66, 21, Cells::Braille},    {Cells::Auto, 65, 40, std::nullopt},
        {Cells::Auto, 80, 20, std::nullopt},      {Cells::Braille, 200, 60, Cells::Braille},
        {Cells::Half, 80, 24, std::nullopt},      {Cells::Quadrants, 66, 37, Cells::Quadrants},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fit(c.wanted, c.columns, c.rows, Extra), c.chosen) << c.columns << " x " << c.rows;
}

TEST(Cells, GlyphsSetTheDotsOfTheirPixels)
{
    const struct {
        Cells cells;
        uint8_t mask;
        const char* text;
    } cases[] = {
        {Cells::Half, 0, " "},          {Cells::Half, 1, "\u2580"},       {Cells::Half, 2, "\u2584"},
        {Cells::Half, 3, "\u2588"},     {Cells::Quadrants, 1, "\u2598"}, {Cells::Quadrants, 2, "\u259d"},
        {Cells::Quadrants, 4, "\u2596"}, {Cells::Quadrants, 8, "\u2597"}, {Cells::Quadrants, 6, "\u259e"},
        {Cells::Braille, 0, " "},       {Cells::Braille, 1, "\u2801"},    {Cells::Braille, 2, "\u2808"},
        {Cells::Braille, 4, "\u2802"},  {Cells::Braille, 64, "\u2840"},  {Cells::Braille, 128, "\u2880"},
        {Cells::Braille, 255, "\u28ff"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(glyph(c.cells, c.mask), c.text) << int(c.cells) << " mask " << int(c.mask);
}

TEST(GlassPainter, RewritesOnlyTheCellsThatChanged)
{
    for (Cells cells : {Cells::Half, Cells::Quadrants, Cells::Braille}) {
        const CellSize size = cell_size(cells);
        const size_t count = size_t(128 / size.width) * size_t(64 / size.height);
        GlassPainter painter;
        painter.reset(cells, Palette::TrueColour, 1, 1);
        const Shade lit = shade(true, 8);
        Glass glass{};
        std::string out;
        painter.paint(out, glass, lit);
        EXPECT_EQ(Count(out, "\u250c"), 1u) << "the frame";
        EXPECT_EQ(Count(out, " "), count) << "every cell";

        out.clear();
        painter.paint(out, glass, lit);
        EXPECT_EQ(out, "") << "the same glass: nothing";

        Set(glass, 127, 63);
        Set(glass, 0, 0);
        out.clear();
        painter.paint(out, glass, lit);
        EXPECT_EQ(Count(out, "H"), 2u) << "a cursor move to each of the two cells: " << out;
        EXPECT_NE(out.find("\x1b[2;2H"), std::string::npos) << "the top left cell, inside the frame";
        const std::string last = "\x1b[" + std::to_string(64 / size.height + 1) + ";" +
                                 std::to_string(128 / size.width + 1) + "H";
        EXPECT_NE(out.find(last), std::string::npos) << "the bottom right cell";

        out.clear();
        painter.paint(out, glass, shade(false, 8));
        EXPECT_EQ(Count(out, "\u250c"), 0u) << "the frame stays";
        EXPECT_GE(Count(out, " "), count - 2) << "new colours: every cell again";
    }
}

TEST(Shade, BacklightAndContrastChangeTheColours)
{
    EXPECT_NE(shade(true, 8).glass, shade(false, 8).glass) << "lit and unlit";
    EXPECT_NE(shade(true, 4).ink, shade(true, 12).ink) << "the ink follows the contrast";
    EXPECT_EQ(shade(true, 8).glass, shade(true, 12).glass);
}

TEST(GlassPainter, ColoursOnlyWhereTheTerminalHasThem)
{
    const struct {
        Palette palette;
        const char* colour;
    } cases[] = {{Palette::TrueColour, "\x1b[38;2;"}, {Palette::Indexed256, "\x1b[38;5;"}, {Palette::None, nullptr}};
    for (const auto& c : cases) {
        GlassPainter painter;
        painter.reset(Cells::Braille, c.palette, 1, 1);
        std::string out;
        painter.paint(out, Glass{}, shade(true, 8));
        if (c.colour)
            EXPECT_NE(out.find(c.colour), std::string::npos) << int(c.palette);
        else
            EXPECT_EQ(out.find("\x1b[38;"), std::string::npos);
    }
}

} // namespace
} // namespace sim::front::live
