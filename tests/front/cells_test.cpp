// The live board's glass in terminal cells: the cells that fit, their
// characters, and the painter that rewrites only what changed.
#include "sim/front/live/cells.h"
#include "support/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

namespace sim::front::live {
namespace {

using Glass = test::Picture;

void Set(Glass& g, int x, int y)
{
    test::put_pixel(g.data(), x, y, true);
}

// A search goes on one byte after the last match, so overlapping matches would each count. The
// texts sought here are one character long and cannot overlap, which makes the result a plain
// number of occurrences.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// A terminal of the terminfo database, with the colours and characters
// given: the tests do not follow the environment they run in.
Abilities Terminal(const char* term, Palette palette, bool utf8 = true)
{
    Abilities terminal;
    std::string why;
    // EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one. A missing entry is reported with its reason, and the test goes on.
    EXPECT_TRUE(abilities_of(term, terminal, why)) << why;
    terminal.palette = palette;
    terminal.utf8 = utf8;
    return terminal;
}

TEST(Cells, LargerThatFitsIsChosen)
{
    constexpr int Extra = 3; // status, keys, one pane line
    const struct {
        Cells wanted;
        int columns, rows;
        // nullopt when nothing fits. Cells asked for by name are not exchanged for smaller ones:
        // Half at 80 x 24 gives nothing, though Braille would fit there.
        std::optional<Cells> chosen;
    } cases[] = {
        {Cells::Auto, 130, 37, Cells::Half},      {Cells::Auto, 129, 60, Cells::Braille},
        {Cells::Auto, 130, 36, Cells::Braille},   {Cells::Auto, 80, 24, Cells::Braille},
        {Cells::Auto, 66, 21, Cells::Braille},    {Cells::Auto, 65, 40, std::nullopt},
        {Cells::Auto, 80, 20, std::nullopt},      {Cells::Braille, 200, 60, Cells::Braille},
        {Cells::Half, 80, 24, std::nullopt},      {Cells::Half, 130, 37, Cells::Half},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fit(c.wanted, c.columns, c.rows, Extra), c.chosen) << c.columns << " x " << c.rows;
}

// The glass keeps the panel's 2:1 shape in cells twice as tall as they are
// wide: as many columns as four times its rows.
TEST(Cells, GlassKeepsThePanelsShape)
{
    // The 2 taken off is the frame's own line on either side: 130 - 2 = 4 * (34 - 2) for Half, 66
    // - 2 = 4 * (18 - 2) for Braille.
    for (Cells cells : {Cells::Half, Cells::Braille})
        EXPECT_EQ(frame_columns(cells) - 2, 4 * (frame_rows(cells) - 2)) << int(cells);
}

TEST(Cells, GlyphsSetTheDotsOfTheirPixels)
{
    const struct {
        Cells cells;
        // Bits run left to right, then down, from bit 0 at the top left. Unicode numbers Braille
        // dots differently, so the mask cannot just be added to U+2800: bit 1, the top right
        // pixel, is U+2808, and bit 2, the left one below, is U+2802. In ASCII the glyph tells
        // only where the ink is: 0x81 has one pixel at the top and one at the bottom and gives
        // ":", while the five pixels of 0x1f give "#".
        uint8_t mask;
        bool ascii;
        const char* text;
    } cases[] = {
        {Cells::Half, 0, false, " "},          {Cells::Half, 1, false, "\u2580"},    {Cells::Half, 2, false, "\u2584"},
        {Cells::Half, 3, false, "\u2588"},     {Cells::Braille, 0, false, " "},      {Cells::Braille, 1, false, "\u2801"},
        {Cells::Braille, 2, false, "\u2808"},  {Cells::Braille, 4, false, "\u2802"}, {Cells::Braille, 64, false, "\u2840"},
        {Cells::Braille, 128, false, "\u2880"}, {Cells::Braille, 255, false, "\u28ff"},
        {Cells::Half, 0, true, " "},           {Cells::Half, 1, true, "'"},          {Cells::Half, 2, true, "."},
        {Cells::Half, 3, true, "#"},           {Cells::Braille, 0, true, " "},       {Cells::Braille, 3, true, "'"},
        {Cells::Braille, 192, true, "."},      {Cells::Braille, 0x81, true, ":"},    {Cells::Braille, 0x1f, true, "#"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(glyph(c.cells, c.mask, c.ascii), c.text) << int(c.cells) << " mask " << int(c.mask) << " ascii "
                                                             << c.ascii;
}

TEST(GlassPainter, RewritesOnlyTheCellsThatChanged)
{
    const Abilities terminal = Terminal("xterm-256color", Palette::TrueColour);
    for (Cells cells : {Cells::Half, Cells::Braille}) {
        const CellSize size = cell_size(cells);
        // 128 * 32 = 4096 cells for Half, 64 * 16 = 1024 for Braille.
        const size_t count = size_t(128 / size.width) * size_t(64 / size.height);
        GlassPainter painter;
        painter.reset(cells, terminal, false, 1, 1);
        const Shade lit = shade(true, 8);
        Glass glass{};
        std::string out;
        // The first paint after a reset has nothing to compare with, so it writes the frame and
        // each cell. An empty cell is a space, which lets the spaces be counted as cells.
        painter.paint(out, glass, lit);
        EXPECT_EQ(Count(out, "\u250c"), 1u) << "the frame";
        EXPECT_EQ(Count(out, " "), count) << "every cell";

        out.clear();
        painter.paint(out, glass, lit);
        EXPECT_EQ(out, "") << "the same glass: nothing";

        // Opposite corners, so that one cursor move cannot serve both cells.
        Set(glass, 127, 63);
        Set(glass, 0, 0);
        out.clear();
        painter.paint(out, glass, lit);
        // A cursor move ends in "H", a colour sequence in "m", and the glyphs are not ASCII, so
        // the letter counts the moves alone.
        EXPECT_EQ(Count(out, "H"), 2u) << "a cursor move to each of the two cells: " << out;
        EXPECT_NE(out.find("\x1b[2;2H"), std::string::npos) << "the top left cell, inside the frame";
        // The frame takes the first row and column, hence the + 1: row 33, column 129 for Half,
        // row 17, column 65 for Braille.
        const std::string last = "\x1b[" + std::to_string(64 / size.height + 1) + ";" +
                                 std::to_string(128 / size.width + 1) + "H";
        EXPECT_NE(out.find(last), std::string::npos) << "the bottom right cell";

        out.clear();
        painter.paint(out, glass, shade(false, 8));
        EXPECT_EQ(Count(out, "\u250c"), 0u) << "the frame stays";
        // The two cells with a pixel set are not spaces, hence count - 2.
        EXPECT_GE(Count(out, " "), count - 2) << "new colours: every cell again";
    }
}

TEST(Shade, BacklightAndContrastChangeTheColours)
{
    EXPECT_NE(shade(true, 8).glass, shade(false, 8).glass) << "lit and unlit";
    EXPECT_NE(shade(true, 4).ink, shade(true, 12).ink) << "the ink follows the contrast";
    // Contrast moves the ink only; the glass depends on the backlight alone.
    EXPECT_EQ(shade(true, 8).glass, shade(true, 12).glass);
}

// The colours a terminal's entry gives: 8 (xterm, linux, screen), 256, or
// 24-bit where COLORTERM says so; none where the entry has none.
TEST(GlassPainter, ColoursAsTheTerminalHasThem)
{
    const struct {
        const char* term;
        std::optional<Palette> palette; // nullopt: as the entry says
        const char* colour;
    } cases[] = {
        {"xterm", std::nullopt, "\x1b[30m\x1b[47m"}, // black ink on the lit glass's white
        {"linux", std::nullopt, "\x1b[30m\x1b[47m"},
        {"screen", std::nullopt, "\x1b[30m\x1b[47m"},
        {"xterm-256color", std::nullopt, "\x1b[38;5;"},
        {"xterm-256color", Palette::TrueColour, "\x1b[38;2;"},
        {"vt100", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        Abilities terminal;
        std::string why;
        ASSERT_TRUE(abilities_of(c.term, terminal, why)) << why;
        // A palette named in the case replaces the one found. Without one the result hangs on the
        // environment, so the test is skipped when either variable is set; the skip leaves the
        // whole test, not just this case.
        if (c.palette)
            terminal.palette = *c.palette;
        else if (std::getenv("NO_COLOR") || std::getenv("COLORTERM"))
            GTEST_SKIP() << "NO_COLOR or COLORTERM is set";
        terminal.utf8 = true;
        GlassPainter painter;
        painter.reset(Cells::Braille, terminal, false, 1, 1);
        std::string out;
        painter.paint(out, Glass{}, shade(true, 8));
        // The pattern finds foreground and background colours, such as 30, 47 or 38;5;n. A plain
        // reset may still be sent to a terminal without colours.
        if (c.colour)
            EXPECT_NE(out.find(c.colour), std::string::npos) << c.term;
        else
            EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[(3|4)[0-9;]*m"))) << c.term;
    }
}

// In 8 and 16 colours the backlight still shows, and the ink on its glass
// at every contrast.
TEST(GlassPainter, FewColoursKeepBacklightAndInk)
{
    for (Palette palette : {Palette::Indexed8, Palette::Indexed16}) {
        EXPECT_NE(indexed(palette, shade(true, 8)).glass, indexed(palette, shade(false, 8)).glass) << int(palette);
        for (bool lit : {false, true})
            for (uint8_t volume = 0; volume < 64; volume++) {
                // With so few colours a faint ink and its glass could round to the same index, and
                // the picture would vanish. Both backlight states are tried at all 64 volumes.
                const ColourPair pair = indexed(palette, shade(lit, volume));
                EXPECT_NE(pair.ink, pair.glass) << int(palette) << " lit " << lit << " volume " << int(volume);
            }
    }
}

// No UTF-8 in the locale, or --ascii: the frame and the glass in ASCII.
TEST(GlassPainter, AsciiWhereTheTerminalHasNoUtf8)
{
    for (const bool utf8 : {false, true}) {
        const Abilities terminal = Terminal("xterm", Palette::None, utf8);
        GlassPainter painter;
        painter.reset(Cells::Half, terminal, utf8, 1, 1); // ascii asked for where the locale has UTF-8
        Glass glass{};
        // One pixel set, so that a glyph other than the space is checked too.
        Set(glass, 5, 5);
        std::string out;
        painter.paint(out, glass, shade(true, 8));
        EXPECT_NE(out.find("+" + std::string(128, '-') + "+"), std::string::npos);
        // Where char is signed, a byte of 0x80 or more is negative and would pass the comparison
        // without the cast.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            << "ASCII only";
    }
}

TEST(Abilities, FromTheTerminalsEntry)
{
    Abilities terminal;
    std::string why;
    ASSERT_TRUE(abilities_of("dumb", terminal, why)) << why;
    EXPECT_FALSE(terminal.can_move()) << "dumb places no cursor";
    ASSERT_TRUE(abilities_of("linux", terminal, why)) << why;
    EXPECT_TRUE(terminal.can_move());
    EXPECT_EQ(terminal.alternate, "") << "the console has no alternate screen";
    ASSERT_TRUE(abilities_of("xterm", terminal, why)) << why;
    // rfind from position 0 asks whether the text starts so; an entry may add more after it.
    EXPECT_EQ(terminal.alternate.rfind("\x1b[?1049h", 0), 0u);
    // Row first, then column, both counted from 1.
    EXPECT_EQ(terminal.move(3, 7), "\x1b[3;7H");
    ASSERT_TRUE(abilities_of("vt100", terminal, why)) << why;
    // Padding in a terminfo entry is a delay written as text, such as $<5>; sent as it stands, it
    // would show on the screen.
    EXPECT_EQ(terminal.move(3, 7), "\x1b[3;7H") << "without its padding";
    EXPECT_FALSE(abilities_of("no-such-terminal", terminal, why));
    EXPECT_EQ(why, "TERM=no-such-terminal has no terminfo entry");
}

} // namespace
} // namespace sim::front::live
