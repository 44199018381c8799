// The glass as a PNG file: RGB, scaled up, zlib with stored blocks only, so
// that no compression library is needed.
#include "sim/front/frontend.h"
#include "sim/sim.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace sim::front {
namespace {

constexpr int Scale = 4;
constexpr int Margin = 6; // panel pixels of bare glass around the picture
// Comes to 560 x 304 picture pixels: (128 + 12) * 4 wide and (64 + 12) * 4 high.
constexpr int Width = (128 + 2 * Margin) * Scale;
constexpr int Height = (64 + 2 * Margin) * Scale;
// The length field of a stored block has 16 bits, so Zlib() must split at this size.
constexpr size_t StoredMax = 65535;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb Backlit = {216, 232, 242};
constexpr Rgb Unlit = {146, 154, 144};
constexpr Rgb Ink = {22, 26, 38};

using Bytes = std::vector<uint8_t>;

// Table-driven CRC-32. The complement on the way in and out lets a returned value be passed back
// as crc to go on over further data.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; i++)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Both sums are reduced at every byte, so they stay below 65521 and b fits the upper 16 bits.
// Empty data gives 1.
uint32_t Adler(const Bytes& data)
{
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void Be32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the body alone, while the CRC covers type and body. That is why start is taken
// after the length is written.
void Chunk(Bytes& out, const char type[4], const Bytes& body)
{
    Be32(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, Crc(out.data() + start, out.size() - start));
}

// The picture's 304 * 1681 = 511024 bytes become seven full blocks and a last one of 52279. The
// loop tests at its end so that empty input still gets its final block.
Bytes Zlib(const Bytes& raw)
{
    Bytes out = {0x78, 0x01};
    size_t pos = 0;
    do {
        const size_t n = std::min(StoredMax, raw.size() - pos);
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        // The length is repeated with its bits inverted, low byte first like the length itself.
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    Be32(out, Adler(raw));
    return out;
}

// With amount in 0..1 the result stays between from and to. Adding 0.5 makes the cast round: 216
// to 22 at 1.0 is 22.5, stored as 22.
uint8_t Mix(uint8_t from, uint8_t to, double amount)
{
    return static_cast<uint8_t>(from + (to - from) * amount + 0.5);
}

// A low electronic volume gives a faint picture; from about 16 up the ink
// is at its darkest.
double InkAmount()
{
    // Volume 0 gives 0.45, 8 gives 0.725, and 16 or more gives 1.0.
    const double volume = std::min<double>(contrast(), 16);
    return 0.45 + 0.55 * volume / 16;
}

Bytes Scanlines()
{
    const Rgb background = backlight() ? Backlit : Unlit;
    const double amount = InkAmount();
    const Rgb ink = {Mix(background.r, Ink.r, amount), Mix(background.g, Ink.g, amount),
                     Mix(background.b, Ink.b, amount)};
    Bytes raw;
    raw.reserve(static_cast<size_t>(Height) * (1 + 3 * Width));
    for (int py = 0; py < Height; py++) {
        raw.push_back(0); // filter: none
        // The first 24 rows give -6..-1, the margin; row 24 is panel row 0.
        const int y = py / Scale - Margin;
        for (int px = 0; px < Width; px++) {
            const int x = px / Scale - Margin;
            // The range is tested before the casts, since -6 as a uint8_t would be 250.
            const bool dark = x >= 0 && x < 128 && y >= 0 && y < 64
                              && glass_pixel(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
            const Rgb c = dark ? ink : background;
            raw.insert(raw.end(), {c.r, c.g, c.b});
        }
    }
    return raw;
}

} // namespace

bool write_png(const std::string& path)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Be32(header, Width);
    Be32(header, Height);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Zlib(Scanlines()));
    Chunk(png, "IEND", {});

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The file is closed even after a short write, and fclose() counts too, because buffered bytes
    // may fail only then.
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

} // namespace sim::front
