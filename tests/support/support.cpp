/*
 * Puts the program's drawing state and the virtual board back to a known start, reads the
 * framebuffer back as pixels, counts or bytes, and turns a recorded pin trace back into the bytes
 * that were sent. The pixel helpers work on the program's one global framebuffer, so their results
 * hold only until the next drawing call. Bytes decoded from a trace compare directly with those
 * built by cmd, dat and framed_init.
 */
#include "support/support.h"

#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/picture.h"

#include "board/board.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace test {

std::string literally(const std::string& text)
{
    std::string pattern;
    for (const char c : text) {
        // Escapes regex metacharacters one at a time, so "V1.2 [" becomes "V1\.2 \[".
        if (std::strchr(R"(\^$.|?*+()[]{})", c))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

void power_on()
{
    sim::reset();
    std::memset(framebuffer, 0, sizeof framebuffer);
    PenColor = 0;
    FillColor = 0;
    FontNumber = 0;
}

bool pixel(int x, int y)
{
    return pixel_of(framebuffer, x, y);
}

int count_pixels()
{
    int n = 0;
    for (uint8_t byte : framebuffer)
        n += __builtin_popcount(byte);
    return n;
}

std::set<Pixel> dark_pixels()
{
    std::set<Pixel> pixels;
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 64; y++)
            if (pixel(x, y))
                pixels.insert({x, y});
    return pixels;
}

void fill_framebuffer(uint8_t byte)
{
    std::memset(framebuffer, byte, sizeof framebuffer);
}

std::vector<uint8_t> framebuffer_bytes()
{
    return std::vector<uint8_t>(framebuffer, framebuffer + sizeof framebuffer);
}

Framed cmd(uint8_t byte) { return {false, byte}; }
Framed dat(uint8_t byte) { return {true, byte}; }

std::vector<Framed> framed_init()
{
    std::vector<Framed> bytes;
    for (uint8_t b : InitCommands)
        bytes.push_back(cmd(b));
    return bytes;
}

std::vector<Framed> framed_bytes(const std::vector<sim::TraceEntry>& trace, size_t begin, size_t end)
{
    using sim::Call;
    // The default end is SIZE_MAX, so it is cut to the trace; a begin at or past it gives an empty
    // result.
    end = std::min(end, trace.size());
    std::vector<Framed> bytes;
    size_t i = begin;
    // Moves on only when the entry matches. A mismatch is a non-fatal failure, so the caller must
    // return, and gives back the bytes completed before it.
    auto expect = [&](Call call, uint8_t pin) {
        if (i >= end || trace[i].call != call || trace[i].pin != pin) {
            ADD_FAILURE() << "framing broken at trace entry " << i << " (byte " << bytes.size() << ")";
            return false;
        }
        i++;
        return true;
    };
    while (i < end) {
        if (!expect(Call::Clr, PinLcdSelect))
            return bytes;
        if (i >= end || trace[i].pin != PinLcdA0 || (trace[i].call != Call::Clr && trace[i].call != Call::Set)) {
            ADD_FAILURE() << "no A0 write at trace entry " << i;
            return bytes;
        }
        const bool data = trace[i++].call == Call::Set;
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; bit++) {
            if (i >= end || trace[i].pin != PinLcdData || (trace[i].call != Call::Clr && trace[i].call != Call::Set)) {
                ADD_FAILURE() << "no data write at trace entry " << i;
                return bytes;
            }
            // Most significant bit first: Set, Clr, Set, Clr, Set, Set, Set, Clr gives 0xAE.
            byte = static_cast<uint8_t>(byte << 1 | (trace[i++].call == Call::Set));
            for (int k = 0; k < 4; k++)
                if (!expect(Call::Clr, PinLcdClock))
                    return bytes;
            for (int k = 0; k < 4; k++)
                if (!expect(Call::Set, PinLcdClock))
                    return bytes;
        }
        if (!expect(Call::Set, PinLcdSelect))
            return bytes;
        // Reached only after the deselect, so a partial byte is never returned; a whole one takes
        // 1 + 1 + 8 * 9 + 1 = 75 entries.
        bytes.push_back({data, byte});
    }
    return bytes;
}

} // namespace test
