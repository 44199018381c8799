// The still views: logo, bitmap, font samples and text. The expected pictures
// are painted straight from the bitmap tables and, by the tests' reference
// printing, from the font tables, cell by cell in the order the texts are
// printed, so a wrong position, font, text or order shows as a pixel
// difference.
#include "demo/demo.h"
#include "graphics/lcd.h"
#include "support/picture.h"
#include "support/support.h"
#include "support/text_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Glass {
    std::array<bool, 128 * 64> dark{};
    bool at(int x, int y) const { return dark[static_cast<size_t>(y * 128 + x)]; }
    void put(int x, int y, bool d)
    {
        if (x <= 127 && y <= 63)
            dark[static_cast<size_t>(y * 128 + x)] = d;
    }
    bool operator==(const Glass&) const = default;
};

Glass glass_now()
{
    Glass g;
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 64; y++)
            g.put(x, y, test::pixel(x, y));
    return g;
}

// Dark pixels of a that differ from b, listed for a failure message.
std::string differences(const Glass& a, const Glass& b)
{
    std::string out;
    int n = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 128; x++)
            if (a.at(x, y) != b.at(x, y) && n++ < 12)
                out += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return std::to_string(n) + " pixels differ:" + out;
}

struct Line {
    int x, y, font;
    const char* text;
};

int line_width(const Line& line)
{
    return test::font_for(line.font).width() * static_cast<int>(std::strlen(line.text));
}
int cell_height(const Line& line) { return test::font_for(line.font).bands() * 8; }

void paint(Glass& g, const Line& line)
{
    test::paint_text(line.font, static_cast<uint8_t>(line.x), static_cast<uint8_t>(line.y), line.text,
                     [&g](int x, int y, bool dark) { g.put(x, y, dark); });
}

void paint(Glass& g, const uint8_t* bitmap)
{
    test::paint_bitmap(bitmap, 0, 0, [&g](int x, int y, bool dark) { g.put(x, y, dark); });
}

int dark_in(const Glass& g, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int x = x0; x <= x1 && x <= 127; x++)
        for (int y = y0; y <= y1 && y <= 63; y++)
            n += g.at(x, y);
    return n;
}

void fill_random(uint32_t seed)
{
    std::mt19937 rng(seed);
    for (uint8_t& byte : framebuffer)
        byte = static_cast<uint8_t>(rng());
}

const Line LogoLines[] = {
    {70, 4, 0, "Tovanel"},
    {75, 14, 0, "Project"},
    {68, 32, 0, "powered by"},
    {70, 42, 0, "Corvanta"},
    {62, 52, 0, "Engineering"},
};
const Line BitmapLines[] = {{6, 0, 1, "Bitmap"}};
const Line FontLines[] = {
    {0, 0, 0, "Font 0"},
    {0, 8, 1, "Font 1"},
    {0, 23, 2, "Font 2"},
    {0, 39, 3, "Font 3"},
};
const Line Title = {30, 0, 1, "Tovanel"};
const Line Address = {0, 12, 1, "tovanel.example"};
const Line TextLines[] = {
    Title,
    Address,
    {8, 29, 0, "128 x 64 Pixel (BW)"},
    {6, 38, 0, "White LED Backlight"},
    {4, 47, 0, "8 Lines with 21 Char "},
    {4, 56, 0, "in the smallest Font "},
};

// The glass holds exactly the bitmap, if any, and the lines printed over it
// in order, and every line shows: its cells hold dark pixels.
template <size_t N> void expect_picture(const Glass& g, const Line (&lines)[N], const uint8_t* bitmap = nullptr)
{
    Glass expected;
    if (bitmap)
        paint(expected, bitmap);
    for (const Line& line : lines)
        paint(expected, line);
    EXPECT_EQ(g, expected) << differences(g, expected);
    for (const Line& line : lines)
        EXPECT_GT(dark_in(g, line.x, line.y, line.x + line_width(line) - 1, line.y + cell_height(line) - 1), 0)
            << line.text;
}

class Screens : public testing::Test {
protected:
    void SetUp() override
    {
        test::power_on();
        LCD_SetFont(2); // whatever the view before left selected
    }
};

TEST_F(Screens, LogoShowsTheRaspberryAndItsFiveLines)
{
    test::fill_framebuffer(0xFF);
    DemoLogo();
    const Glass g = glass_now();

    Glass raspberry;
    paint(raspberry, bmp_raspi);
    for (int x = 0; x < 57; x++)
        for (int y = 0; y < 64; y++)
            ASSERT_EQ(g.at(x, y), raspberry.at(x, y)) << "(" << x << ", " << y << ")";
    EXPECT_EQ(dark_in(g, 57, 0, 61, 63), 0) << "the texts keep clear of the raspberry";

    expect_picture(g, LogoLines, bmp_raspi);
    EXPECT_EQ(FontNumber, 0);
}

// No clearing first: the picture alone has to hide what was there, and the
// caption lands on the blank corner the picture leaves for it.
TEST_F(Screens, BitmapCoversTheGlassAndCaptionsIt)
{
    for (uint32_t seed : {0u, 1u, 2u}) {
        SCOPED_TRACE(seed);
        if (seed == 0)
            test::fill_framebuffer(0xFF);
        else
            fill_random(seed);
        DemoBitmap();
        expect_picture(glass_now(), BitmapLines, bmp_men);
    }
    EXPECT_EQ(FontNumber, 1);
}

TEST_F(Screens, FontSamplesStackInTheirFourFonts)
{
    test::fill_framebuffer(0xFF);
    DemoFont();
    const Glass g = glass_now();

    expect_picture(g, FontLines);
    // Widths 36, 48, 60 and 72 columns; nothing below the last sample's cells.
    EXPECT_EQ(dark_in(g, 36, 0, 127, 7), 0);
    EXPECT_EQ(dark_in(g, 72, 39, 127, 63), 0);
    EXPECT_EQ(dark_in(g, 0, 55, 127, 63), 0);
    EXPECT_EQ(FontNumber, 3);
}

TEST_F(Screens, TextScreenAddressLineOverwritesTheTitlesLastRows)
{
    ASSERT_LE(std::strlen(Address.text), 16u);
    test::fill_framebuffer(0xFF);
    DemoText();
    const Glass g = glass_now();

    Glass title, address;
    paint(title, Title);
    paint(address, Address);
    const int title_end = Title.x + line_width(Title) - 1; // 85
    for (int x = 0; x < 128; x++) {
        for (int y = 0; y <= 11; y++)
            ASSERT_EQ(g.at(x, y), title.at(x, y)) << "title (" << x << ", " << y << ")";
        // Rows 12..15: the address where it runs, the title beyond its end.
        const bool under_address = x < line_width(Address);
        for (int y = 12; y <= 15; y++)
            ASSERT_EQ(g.at(x, y), under_address ? address.at(x, y) : title.at(x, y))
                << "(" << x << ", " << y << ")";
    }
    EXPECT_GE(line_width(Address) - 1, title_end) << "the address spans the title";

    expect_picture(g, TextLines);
    // The trailing spaces of the last two lines run off the glass, cleared.
    EXPECT_EQ(dark_in(g, 124, 47, 127, 63), 0);
    EXPECT_EQ(FontNumber, 0);
}

struct Screen {
    const char* name;
    void (*draw)();
    int8_t font_left;
};
const Screen StillScreens[] = {
    {"logo", DemoLogo, 0},
    {"bitmap", DemoBitmap, 1},
    {"font", DemoFont, 3},
    {"text", DemoText, 0},
};

TEST_F(Screens, EachDrawsTheSamePictureWhateverWasThere)
{
    for (const Screen& screen : StillScreens) {
        SCOPED_TRACE(screen.name);
        fill_random(1);
        LCD_SetFont(-1);
        screen.draw();
        const Glass once = glass_now();
        EXPECT_EQ(FontNumber, screen.font_left);

        for (uint32_t seed : {2u, 3u}) {
            fill_random(seed);
            LCD_SetFont(static_cast<int8_t>(seed));
            screen.draw();
            screen.draw();
            EXPECT_EQ(glass_now(), once) << differences(glass_now(), once);
        }
        EXPECT_EQ(FontNumber, screen.font_left);
    }
}

} // namespace
