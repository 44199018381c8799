// The shapes stepped pixel by pixel, as literally as they can be written,
// plotting into a recorder instead of the framebuffer. Tests compare the real
// operations with these on many arguments.
#pragma once

#include "graphics/lcd.h"
#include "support/picture.h"
#include "support/support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace ref {

using Bytes = test::Picture;

struct Plot {
    int x, y; // already reduced to 0..255
    bool dark;
};

// Every pixel a shape plots, in order, before the glass test.
struct Recorder {
    std::vector<Plot> plots;

    void plot(int x, int y, bool dark) { plots.push_back({x & 0xFF, y & 0xFF, dark}); }

    // The plots that land on the glass, in order.
    std::vector<test::Pixel> on_glass() const
    {
        std::vector<test::Pixel> pixels;
        for (const Plot& p : plots)
            if (p.x <= 127 && p.y <= 63)
                pixels.push_back({p.x, p.y});
        return pixels;
    }

    // The plots applied by the one plotting rule to a copy of a framebuffer.
    Bytes applied_to(Bytes bytes) const
    {
        for (const Plot& p : plots) {
            if (p.x <= 127 && p.y <= 63)
                test::put_pixel(bytes.data(), p.x, p.y, p.dark);
        }
        return bytes;
    }
};

using Pixels = std::set<test::Pixel>;

// Columns x0..x1 of rows y0..y1 that lie on the glass.
inline Pixels box(int x0, int y0, int x1, int y1)
{
    Pixels p;
    for (int x = x0; x <= std::min(x1, 127); x++)
        for (int y = y0; y <= std::min(y1, 63); y++)
            p.insert({x, y});
    return p;
}

inline Pixels unite(std::initializer_list<Pixels> parts)
{
    Pixels all;
    for (const Pixels& part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

inline Pixels minus(const Pixels& a, const Pixels& b)
{
    Pixels p;
    for (const test::Pixel& px : a)
        if (!b.count(px))
            p.insert(px);
    return p;
}

inline Bytes snapshot()
{
    Bytes bytes;
    std::memcpy(bytes.data(), framebuffer, bytes.size());
    return bytes;
}

inline void restore(const Bytes& bytes)
{
    std::memcpy(framebuffer, bytes.data(), bytes.size());
}

// Framebuffer content that shows both cleared and kept pixels.
inline Bytes noise(std::mt19937& rng)
{
    Bytes bytes;
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(rng());
    return bytes;
}

inline Recorder line(int x0, int y0, int x1, int y1, int pen)
{
    Recorder r;
    const bool dark = pen != 0;
    if (y0 == y1) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); x++)
            r.plot(x, y0, dark);
    } else if (x0 == x1) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); y++)
            r.plot(x0, y, dark);
    } else {
        const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx - dy, x = x0, y = y0;
        for (;;) {
            r.plot(x, y, dark);
            if (x == x1 && y == y1)
                break;
            const int e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
    }
    return r;
}

inline Recorder circle(int x, int y, int rad, int pen)
{
    Recorder r;
    const bool dark = pen != 0;
    r.plot(x, y + rad, dark);
    r.plot(x, y - rad, dark);
    r.plot(x + rad, y, dark);
    r.plot(x - rad, y, dark);
    if (rad == 0)
        return r;
    int f = 1 - rad, ddy = -2 * rad, i = 0, j = rad;
    for (;;) {
        if (f >= 0) {
            j--;
            ddy += 2;
            f += ddy;
        }
        i++;
        r.plot(x + i, y + j, dark);
        r.plot(x - i, y + j, dark);
        r.plot(x + i, y - j, dark);
        r.plot(x - i, y - j, dark);
        r.plot(x + j, y + i, dark);
        r.plot(x - j, y + i, dark);
        r.plot(x + j, y - i, dark);
        r.plot(x - j, y - i, dark);
        if (j <= i)
            break;
        f += 2 * i + 1;
    }
    return r;
}

inline Recorder ellipse(int x, int y, int rx, int ry, int pen)
{
    Recorder r;
    const bool dark = pen != 0;
    x %= 256;
    y %= 256;
    if (rx == 0 && ry == 0) {
        r.plot(x, y, dark);
        return r;
    }
    const int64_t a2 = int64_t{rx} * rx, b2 = int64_t{ry} * ry;
    int64_t i = 0, j = ry, err = b2 - (2 * j - 1) * a2;
    do {
        r.plot(int(x + i), int(y + j), dark);
        r.plot(int(x - i), int(y + j), dark);
        r.plot(int(x - i), int(y - j), dark);
        r.plot(int(x + i), int(y - j), dark);
        const int64_t e2 = 2 * err;
        if (e2 < (2 * i + 1) * b2) {
            i++;
            err += (2 * i + 1) * b2;
        }
        if (e2 > -(2 * j - 1) * a2) {
            j--;
            err -= (2 * j - 1) * a2;
        }
    } while (j >= 0);
    while (i < rx) {
        i++;
        r.plot(int(x + i), y, dark);
        r.plot(int(x - i), y, dark);
    }
    return r;
}

// Border pixels in the pen; interior pixels set by fill 1, cleared by fill
// 0 and not plotted at all otherwise.
inline Recorder rect(int x0, int y0, int x1, int y1, int w, int pen, int fill)
{
    Recorder r;
    if (y0 > y1)
        return r;
    for (int y = y0; y <= y1; y++) {
        if (x0 > x1)
            continue;
        if (y < y0 + w || y > y1 - w) {
            for (int x = x0; x <= x1; x++)
                r.plot(x, y, pen != 0);
            continue;
        }
        for (int x = x0; x <= x1; x++) {
            if (x < x0 + w || x > x1 - w)
                r.plot(x, y, pen != 0);
            else if (fill == 1)
                r.plot(x, y, true);
            else if (fill == 0)
                r.plot(x, y, false);
        }
    }
    return r;
}

} // namespace ref
