// The PNG and GIF writers, read back with libpng and giflib: every pixel in
// the colour the panel gives it, at several scales; equal ticks one frame.
#include "front/readback.h"
#include "sim/front/captures/look.h"
#include "sim/front/captures/pictures.h"
#include "support/files.h"
#include "support/picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using sim::front::Panel;

// A panel with a pattern that shows a swapped axis, a wrong band or bit
// order and a shifted margin: a diagonal, the corners, one band edge.
Panel Pattern(bool lit, uint8_t volume, int shift = 0)
{
    Panel p;
    p.lit = lit;
    p.volume = volume;
    auto set = [&p](int x, int y) { test::put_pixel(p.glass.data(), x, y, true); };
    for (int x = 0; x < 64; x++)
        set((x + shift) % 128, x);
    set(0, 0);
    set(127, 0);
    set(0, 63);
    set(127, 63);
    for (int x = 40; x < 90; x++)
        set(x, 7);
    return p;
}

// What the picture of the panel must show, computed here pixel by pixel.
readback::Image Expected(const Panel& p, int scale)
{
    const sim::front::Rgb bg = sim::front::background(p.lit), ink = sim::front::ink(p.lit, p.volume);
    readback::Image img;
    img.width = sim::front::PanelWidth * scale;
    img.height = sim::front::PanelHeight * scale;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            const int gx = x / scale - sim::front::PanelMargin, gy = y / scale - sim::front::PanelMargin;
            const bool dark = gx >= 0 && gx < 128 && gy >= 0 && gy < 64
                              && test::pixel_of(p.glass.data(), gx, gy);
            const sim::front::Rgb c = dark ? ink : bg;
            img.pixels.push_back({c.r, c.g, c.b});
        }
    return img;
}

// Where the first difference is, for a readable failure.
std::string FirstDifference(const readback::Image& got, const readback::Image& want)
{
    if (got.width != want.width || got.height != want.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height);
    for (int y = 0; y < got.height; y++)
        for (int x = 0; x < got.width; x++)
            if (got.at(x, y) != want.at(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "none";
}

TEST(Look, BacklightAndVolumeChangeTheColours)
{
    using namespace sim::front;
    EXPECT_NE(background(true), background(false));
    EXPECT_NE(ink(true, 8), background(true));
    EXPECT_NE(ink(true, 2), ink(true, 8)) << "a low volume is fainter";
    EXPECT_EQ(ink(true, DarkestVolume), ink(true, 63));
    EXPECT_LT(ink(true, 16).r, ink(true, 2).r);
}

TEST(Png, ReadsBackAsThePanelAtEveryScale)
{
    const test::TempDir dir;
    const std::string path = dir / "panel.png";
    for (const int scale : {1, 3, 4}) {
        for (const Panel& panel : {Pattern(true, 8), Pattern(false, 40, 17), Pattern(true, 0, 3)}) {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_TRUE(file);
            ASSERT_TRUE(sim::front::write_png(file, panel, scale));
            std::fclose(file);
            const auto img = readback::png(path);
            ASSERT_TRUE(img) << "libpng reads it";
            const readback::Image want = Expected(panel, scale);
            EXPECT_TRUE(*img == want) << "scale " << scale << ": " << FirstDifference(*img, want);
        }
    }
}

TEST(Gif, EachFrameReadsBackAsThePanelOfItsTicks)
{
    // Ticks: A A B B B C A; C only changes the backlight. Each frame lasts
    // as long as its ticks' sleeps: the demo's 100 ms, or another program's.
    const Panel a = Pattern(true, 8), b = Pattern(true, 8, 5), c = Pattern(false, 8, 5);
    const std::vector<Panel> ticks = {a, a, b, b, b, c, a};
    const std::vector<Panel> frames = {a, b, c, a};
    const std::vector<int> ticks_a_frame = {2, 3, 1, 1};
    const test::TempDir dir;
    const std::string path = dir / "film.gif";
    for (const uint32_t ms : {100u, 50u, 1000u})
        for (const int scale : {1, 2}) {
            sim::front::Film film;
            ASSERT_TRUE(film.open(path, scale)) << film.error();
            for (const Panel& p : ticks)
                film.add(p, ms);
            ASSERT_TRUE(film.close()) << film.error();
            const auto got = readback::gif(path);
            ASSERT_TRUE(got) << "giflib reads it";
            EXPECT_TRUE(got->loops);
            std::vector<int> delays;
            for (const int n : ticks_a_frame)
                delays.push_back(n * static_cast<int>(ms) / 10);
            EXPECT_EQ(got->delays, delays) << "equal ticks merged, " << ms << " ms each";
            ASSERT_EQ(got->screens.size(), frames.size());
            for (size_t i = 0; i < frames.size(); i++) {
                const readback::Image want = Expected(frames[i], scale);
                EXPECT_TRUE(got->screens[i] == want)
                    << "scale " << scale << ", frame " << i << ": " << FirstDifference(got->screens[i], want);
            }
        }
}

TEST(Gif, AStillPanelLongerThanOneFrameHoldsGoesOnInTheNext)
{
    // A GIF delay is 16 bits of centiseconds: at most 6553 ticks of 100 ms a frame.
    const test::TempDir dir;
    const std::string path = dir / "film.gif";
    sim::front::Film film;
    ASSERT_TRUE(film.open(path, 1)) << film.error();
    for (int t = 0; t < 7000; t++)
        film.add(Pattern(true, 8), 100);
    ASSERT_TRUE(film.close()) << film.error();
    const auto got = readback::gif(path);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->delays, (std::vector<int>{65530, 4470}));
    EXPECT_TRUE(got->screens.back() == Expected(Pattern(true, 8), 1));
}

TEST(Gif, BadPathIsFoundAtOpen)
{
    sim::front::Film film;
    EXPECT_FALSE(film.open("/nonexistent/dir/film.gif", 1));
    EXPECT_NE(film.error().find("No such file"), std::string::npos) << film.error();
}

} // namespace
