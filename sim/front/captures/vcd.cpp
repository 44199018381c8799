// A Value Change Dump of the board's eleven lines, as a logic analyser on
// the header would record them.
#include "board/board.h"
#include "sim/front/captures/wire.h"

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <string>

namespace sim::front {
namespace {

struct Line {
    const char* name; // as the program names the pin
    uint8_t gpio;
    bool level;
};

struct Dump {
    std::FILE* file = nullptr;
    std::string buffer;
    uint64_t time = 0;        // pin calls so far
    uint64_t written_time = 0; // time of the last "#" line
    bool header = false;
    Line lines[11] = {
        {"PinLcdData", PinLcdData, true},     {"PinLcdClock", PinLcdClock, true},
        {"PinLcdSelect", PinLcdSelect, true}, {"PinLcdA0", PinLcdA0, true},
        {"PinLcdReset", PinLcdReset, true},   {"PinBacklight", PinBacklight, true},
        {"PinButton0", 0, true},              {"PinButton1", 0, true},
        {"PinButton2", 0, true},              {"PinButton3", 0, true},
        {"PinButton4", 0, true},
    };
};

constexpr size_t ButtonLine = 6;
constexpr size_t FlushAt = 1 << 16;

Dump& TheDump()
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

// The button pins are the program's PinButton table, filled by its set-up
// before the first pin is configured; a run whose bcm2835_init failed never
// fills it and gets the pins of the board revision it reports.
void Header(Dump& d)
{
    // The board's wiring, as the program's set-up would have chosen it.
    const uint8_t wired[5] = {17, uint8_t(GetRaspberryHwRevision() == 2 ? 27 : 21), 22, 23, 24};
    const uint8_t* pins = PinButton[0] != 0 ? PinButton : wired;
    for (size_t i = 0; i < 5; i++)
        d.lines[ButtonLine + i].gpio = pins[i];
    d.buffer += "$version tovanel-sim $end\n$timescale ";
    d.buffer += VcdTimescale;
    d.buffer += " $end\n$comment one time step per bcm2835 call $end\n$scope module board $end\n";
    for (size_t i = 0; i < std::size(d.lines); i++) {
        const Line& line = d.lines[i];
        d.buffer += std::string("$var wire 1 ") + Id(i) + " " + line.name + " $end\n";
        d.buffer += std::string("$comment ") + line.name + " is GPIO " + std::to_string(line.gpio) + " $end\n";
    }
    d.buffer += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    for (size_t i = 0; i < std::size(d.lines); i++) {
        d.lines[i].level = pin(d.lines[i].gpio).level;
        d.buffer += std::string(1, d.lines[i].level ? '1' : '0') + Id(i) + "\n";
    }
    d.buffer += "$end\n";
    d.header = true;
}

void Update(Dump& d, size_t i)
{
    Line& line = d.lines[i];
    const bool level = pin(line.gpio).level;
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
    Dump& d = TheDump();
    d.time++;
    if (!d.header) {
        if (PinButton[0] == 0)
            return; // bcm2835_init: no line moves
        Header(d);
    }
    if (call.call == Call::Lev || call.call == Call::Delay) {
        // Buttons move between calls, while the program sleeps.
        for (size_t i = 0; i < std::size(d.lines); i++)
            Update(d, i);
    } else {
        for (size_t i = 0; i < std::size(d.lines); i++)
            if (d.lines[i].gpio == call.pin)
                Update(d, i);
    }
    if (d.buffer.size() >= FlushAt)
        Flush(d);
}

} // namespace

bool vcd_open(const std::string& path)
{
    Dump& d = TheDump();
    d.file = std::fopen(path.c_str(), "w");
    if (!d.file)
        return false;
    observe_pins(&OnPin);
    return true;
}

bool vcd_close()
{
    Dump& d = TheDump();
    if (!d.file)
        return true;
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
    return ok && closed;
}

} // namespace sim::front
