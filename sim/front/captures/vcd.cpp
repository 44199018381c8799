// A Value Change Dump of the board's eleven lines, as a logic analyser on
// the header would record them.
#include "sim/front/captures/table.h"
#include "sim/sim.h"

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <string>

namespace sim::front {
namespace {

// The VCD's time model: one step per call of the seven bcm2835 functions,
// sleeps included but not their length. The step is given a nominal length
// so that viewers show a plausible time axis.
constexpr const char* VcdTimescale = "1 us";

struct Line {
    sim::Line line; // as the board names it
    bool level;
};

struct Dump {
    std::FILE* file = nullptr;
    std::string buffer;
    uint64_t time = 0;        // pin calls so far
    uint64_t written_time = 0; // time of the last "#" line
    bool header = false;
    Line lines[LineCount] = {};
};

constexpr size_t FlushAt = 1 << 16;

Dump& OpenDump()
{
    static Dump dump;
    return dump;
}

char Id(size_t line)
{
    return static_cast<char>('a' + line); // '$' would read as a keyword to some tools
}

void Flush(Dump& d)
{
    if (!d.buffer.empty())
        std::fwrite(d.buffer.data(), 1, d.buffer.size(), d.file);
    d.buffer.clear();
}

// The lines as the board of the run's revision wires them, at the first
// pin call (no line has moved yet) or at the end of a run without any.
void Header(Dump& d)
{
    const auto wired = lines();
    for (size_t i = 0; i < std::size(d.lines); i++)
        d.lines[i].line = wired[i];
    d.buffer += "$version tovanel-sim $end\n$timescale ";
    d.buffer += VcdTimescale;
    d.buffer += " $end\n$comment one time step per bcm2835 call $end\n$scope module board $end\n";
    for (size_t i = 0; i < std::size(d.lines); i++) {
        const sim::Line& line = d.lines[i].line;
        d.buffer += std::string("$var wire 1 ") + Id(i) + " " + line.name + " $end\n";
        d.buffer += std::string("$comment ") + line.name + " is GPIO " + std::to_string(line.gpio) + " $end\n";
    }
    d.buffer += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    for (size_t i = 0; i < std::size(d.lines); i++) {
        d.lines[i].level = pin(d.lines[i].line.gpio).level;
        d.buffer += std::string(1, d.lines[i].level ? '1' : '0') + Id(i) + "\n";
    }
    d.buffer += "$end\n";
    d.header = true;
}

void Update(Dump& d, size_t i)
{
    Line& line = d.lines[i];
    const bool level = pin(line.line.gpio).level;
    if (level == line.level)
        return;
    line.level = level;
    if (d.written_time != d.time) {
        d.buffer += "#" + std::to_string(d.time) + "\n";
        d.written_time = d.time;
    }
    d.buffer += level ? '1' : '0';
    d.buffer += Id(i);
    d.buffer += '\n';
}

void OnPin(const TraceEntry& call)
{
    Dump& d = OpenDump();
    d.time++;
    if (!d.header)
        Header(d);
    if (call.call == Call::Lev || call.call == Call::Delay) {
        // Buttons move between calls, while the program sleeps.
        for (size_t i = 0; i < std::size(d.lines); i++)
            Update(d, i);
    } else {
        for (size_t i = 0; i < std::size(d.lines); i++)
            if (d.lines[i].line.gpio == call.pin)
                Update(d, i);
    }
    if (d.buffer.size() >= FlushAt)
        Flush(d);
}

} // namespace

namespace capture::vcd {

std::string open(const Output& output)
{
    Dump& d = OpenDump();
    d.file = std::fopen(output.path.c_str(), "w");
    if (!d.file)
        return cannot_write(output.path);
    observe_pins(&OnPin);
    return "";
}

std::string finish(const Output& output)
{
    Dump& d = OpenDump();
    if (!d.file)
        return "";
    observe_pins(nullptr);
    if (!d.header)
        Header(d);
    d.buffer += "#" + std::to_string(d.time + 1) + "\n";
    errno = 0;
    Flush(d);
    const int flushed = errno;
    const bool ok = !std::ferror(d.file);
    const bool closed = std::fclose(d.file) == 0;
    d.file = nullptr;
    if (!ok && closed)
        errno = flushed ? flushed : EIO;
    return ok && closed ? "" : cannot_write(output.path);
}

} // namespace capture::vcd
} // namespace sim::front
