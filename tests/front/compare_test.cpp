// The picture tests' comparison: the count and the box of the pixels that
// differ, and the diff picture that marks them.
#include "sim/picture_test/compare.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace sim::picture_test {
namespace {

// Builds the grey pictures that the tests start from; With then darkens chosen pixels in a copy,
// so each test knows beforehand which pixels compare and difference_picture must report. A picture
// is three bytes a pixel, row after row without padding, and the size is computed in size_t so
// that large sides do not overflow 32 bits.
Picture Plain(uint32_t width, uint32_t height)
{
    return {width, height, std::vector<uint8_t>(size_t{width} * height * 3, 200)};
}

Picture With(Picture p, const std::vector<std::pair<uint32_t, uint32_t>>& dark)
{
    // Changes the green byte alone, so a difference in one channel must count as one pixel. In a
    // picture 10 wide, {7, 3} is pixel 37 and byte 112.
    for (const auto& [x, y] : dark)
        p.rgb[(size_t{y} * p.width + x) * 3 + 1] = 10;
    return p;
}

TEST(PictureCompare, CountsThePixelsThatDifferAndTheirBox)
{
    const struct {
        std::vector<std::pair<uint32_t, uint32_t>> changed;
        uint64_t pixels;
        // The edges are inclusive: a single pixel gives left equal to right. In the third row each
        // edge comes from a different pixel or coordinate, 2 and 9 across, 1 and 8 down.
        uint32_t left, top, right, bottom;
    } cases[] = {
        {{}, 0, 0, 0, 0, 0},
        {{{7, 3}}, 1, 7, 3, 7, 3},
        {{{9, 1}, {2, 5}, {4, 8}}, 3, 2, 1, 9, 8},
        {{{0, 0}, {9, 9}}, 2, 0, 0, 9, 9},
    };
    const Picture reference = Plain(10, 10);
    for (const auto& c : cases) {
        const Difference d = compare(With(reference, c.changed), reference);
        EXPECT_FALSE(d.sizes_differ);
        EXPECT_EQ(d.pixels, c.pixels);
        EXPECT_EQ(std::vector<uint32_t>({d.left, d.top, d.right, d.bottom}),
                  std::vector<uint32_t>({c.left, c.top, c.right, c.bottom}))
            << c.pixels;
    }
    EXPECT_TRUE(compare(Plain(10, 10), Plain(10, 11)).sizes_differ);
    EXPECT_TRUE(compare(Plain(11, 10), Plain(10, 10)).sizes_differ);
}

TEST(PictureCompare, TheDiffMarksExactlyThePixelsThatDiffer)
{
    // Wider than high, so that exchanged x and y would mark the wrong pixels.
    const Picture reference = Plain(6, 4);
    const Picture diff = difference_picture(With(reference, {{1, 2}, {5, 0}}), reference);
    ASSERT_EQ(diff.rgb.size(), reference.rgb.size());
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 6; x++) {
            const uint8_t* p = &diff.rgb[(size_t{y} * 6 + x) * 3];
            const bool red = p[0] == 255 && p[1] == 0 && p[2] == 0;
            EXPECT_EQ(red, (x == 1 && y == 2) || (x == 5 && y == 0)) << x << "," << y;
        }
}

} // namespace
} // namespace sim::picture_test
