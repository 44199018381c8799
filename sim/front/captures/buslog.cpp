// The bytes the controller took, one a line, each command named from one
// table of the ST7565/UC1701 command set.
#include "sim/front/captures/wire.h"

#include <cerrno>
#include <cstdio>
#include <iterator>

namespace sim::front {
namespace {

enum class Shown : uint8_t {
    Fixed,         // the name says it all
    Low,           // the bits below the command's first byte, in decimal
    ParamDecimal,  // a two-byte command: the next command byte is its value
    ParamHex,
};

struct CommandName {
    uint8_t first, last;
    const char* name;
    Shown shown;
};

constexpr CommandName Commands[] = {
    {0x00, 0x0F, "column low", Shown::Low},
    {0x10, 0x1F, "column high", Shown::Low},
    {0x20, 0x27, "resistor ratio", Shown::Low},
    {0x28, 0x2F, "power control", Shown::Low}, // booster 4, regulator 2, follower 1
    {0x40, 0x7F, "start line", Shown::Low},
    {0x81, 0x81, "electronic volume", Shown::ParamDecimal},
    {0xA0, 0xA0, "segment direction normal", Shown::Fixed},
    {0xA1, 0xA1, "segment direction reversed", Shown::Fixed},
    {0xA2, 0xA2, "bias 1/9", Shown::Fixed},
    {0xA3, 0xA3, "bias 1/7", Shown::Fixed},
    {0xA4, 0xA4, "all pixels from RAM", Shown::Fixed},
    {0xA5, 0xA5, "all pixels on", Shown::Fixed},
    {0xA6, 0xA6, "display normal", Shown::Fixed},
    {0xA7, 0xA7, "display inverse", Shown::Fixed},
    {0xAC, 0xAC, "static indicator off", Shown::Fixed},
    {0xAD, 0xAD, "static indicator on", Shown::ParamDecimal},
    {0xAE, 0xAE, "display off", Shown::Fixed},
    {0xAF, 0xAF, "display on", Shown::Fixed},
    {0xB0, 0xBF, "page", Shown::Low}, // 9..15: no such page
    {0xC0, 0xC7, "common direction normal", Shown::Fixed},
    {0xC8, 0xCF, "common direction reversed", Shown::Fixed},
    {0xE0, 0xE0, "read-modify-write start", Shown::Fixed},
    {0xE2, 0xE2, "reset", Shown::Fixed},
    {0xE3, 0xE3, "no operation", Shown::Fixed},
    {0xEE, 0xEE, "read-modify-write end", Shown::Fixed},
    {0xF8, 0xF8, "booster ratio", Shown::ParamDecimal},
    {0xFA, 0xFA, "advanced program control", Shown::ParamHex},
    {0xFB, 0xFB, "advanced program control 1", Shown::ParamHex},
    {0xFE, 0xFF, "test", Shown::ParamHex},
};

int Find(uint8_t byte)
{
    for (size_t i = 0; i < std::size(Commands); i++)
        if (byte >= Commands[i].first && byte <= Commands[i].last)
            return static_cast<int>(i);
    return -1;
}

std::string Hex(uint8_t byte)
{
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

struct Log {
    std::FILE* file = nullptr;
    BusDecoder decoder;
    uint32_t resets = 0;
};

Log& BusLog()
{
    static Log log;
    return log;
}

void OnByte(bool data, uint8_t byte)
{
    Log& log = BusLog();
    if (lcd().hw_resets != log.resets) {
        log.resets = lcd().hw_resets;
        log.decoder.reset();
    }
    const std::string line = log.decoder.line(data, byte) + "\n";
    std::fputs(line.c_str(), log.file);
}

} // namespace

std::string BusDecoder::line(bool data, uint8_t byte)
{
    if (data)
        return "data " + Hex(byte);
    std::string out = "command " + Hex(byte) + " ";
    if (awaiting_ >= 0) {
        const CommandName& c = Commands[awaiting_];
        awaiting_ = -1;
        return out + c.name + " " + (c.shown == Shown::ParamHex ? Hex(byte) : std::to_string(byte));
    }
    const int at = Find(byte);
    if (at < 0)
        return out + "unknown";
    const CommandName& c = Commands[at];
    switch (c.shown) {
    case Shown::Fixed:
        return out + c.name;
    case Shown::Low:
        return out + c.name + " " + std::to_string(byte - c.first);
    case Shown::ParamDecimal:
    case Shown::ParamHex:
        awaiting_ = at;
        return out + c.name + ", value follows";
    }
    return out;
}

bool bus_log_open(const std::string& path)
{
    Log& log = BusLog();
    log.file = std::fopen(path.c_str(), "w");
    if (!log.file)
        return false;
    log.resets = lcd().hw_resets;
    observe_bytes(&OnByte);
    return true;
}

bool bus_log_close()
{
    Log& log = BusLog();
    if (!log.file)
        return true;
    observe_bytes(nullptr);
    const bool ok = !std::ferror(log.file);
    const bool closed = std::fclose(log.file) == 0;
    log.file = nullptr;
    if (!ok && closed)
        errno = EIO; // an earlier write failed; its errno is long gone
    return ok && closed;
}

} // namespace sim::front
