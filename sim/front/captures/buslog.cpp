// The bytes the controller took, one a line, each command named by the row
// of the command set the controller decoded it as.
#include "sim/front/captures/table.h"
#include "sim/sim.h"

#include <cerrno>
#include <cstdio>

namespace sim::front {
namespace {

std::string Hex(uint8_t byte)
{
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

std::string Line(const TakenByte& taken)
{
    if (taken.data)
        return "data " + Hex(taken.byte);
    const std::string out = "command " + Hex(taken.byte) + " ";
    if (!taken.command)
        return out + "unknown";
    const Command& c = *taken.command;
    if (taken.parameter)
        return out + c.name + " " + (c.operand == Operand::NextBits ? Hex(taken.byte) : std::to_string(taken.byte));
    switch (c.operand) {
    case Operand::None:
        return out + c.name;
    case Operand::Low:
        return out + c.name + " " + std::to_string(taken.byte & ~c.mask);
    case Operand::Next:
    case Operand::NextBits:
        return out + c.name + ", value follows";
    }
    return out;
}

std::FILE* LogFile = nullptr;

void OnByte(const TakenByte& taken)
{
    const std::string line = Line(taken) + "\n";
    std::fputs(line.c_str(), LogFile);
}

} // namespace

namespace capture::bus_log {

std::string open(const Output& output)
{
    LogFile = std::fopen(output.path.c_str(), "w");
    if (!LogFile)
        return cannot_write(output.path);
    observe_bytes(&OnByte);
    return "";
}

std::string finish(const Output& output)
{
    if (!LogFile)
        return "";
    observe_bytes(nullptr);
    const bool ok = !std::ferror(LogFile);
    const bool closed = std::fclose(LogFile) == 0;
    LogFile = nullptr;
    if (!ok && closed)
        errno = EIO; // an earlier write failed; its errno is long gone
    return ok && closed ? "" : cannot_write(output.path);
}

} // namespace capture::bus_log
} // namespace sim::front
