// One temperature reading from any text in the thermal file. Afterwards
// TempString is terminated within its 32 bytes; either nothing was printed,
// TempString is empty and "no reading" entered the history, or exactly one
// line "<tenths>\r\n" was printed, TempString shows the same tenths as
// "<degrees>.<tenth>" with the degree sign and C, and the history took the
// printed value (or "no reading" where it cannot hold it). The older
// readings moved one place, and the file was closed.
#include "demo/demo.h"
#include "sim/sim.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr uint16_t NoReading = 0;

// Standard output goes to a file in memory for the whole run; each input
// reads back what it printed. libFuzzer itself writes to standard error.
int Output = -1;

void CaptureOutput()
{
    std::fflush(stdout);
    Output = memfd_create("stdout", 0);
    if (Output < 0 || dup2(Output, STDOUT_FILENO) < 0) {
        std::perror("temperature: capture of standard output");
        std::abort();
    }
}

void StartOutput()
{
    std::fflush(stdout);
    if (ftruncate(STDOUT_FILENO, 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) != 0)
        std::abort();
}

std::string Printed()
{
    std::fflush(stdout);
    std::string text;
    char buf[256];
    ssize_t n;
    off_t at = 0;
    while ((n = pread(Output, buf, sizeof buf, at)) > 0) {
        text.append(buf, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

[[noreturn]] void Fail(const char* what, const std::string& printed)
{
    std::fprintf(stderr, "temperature: %s; printed \"%s\", TempString \"%.*s\", history %u\n", what,
                 printed.c_str(), static_cast<int>(sizeof TempString), TempString, DemoMem[0]);
    std::abort();
}

// "-?[0-9]+" and nothing else, as a number of tenths.
std::optional<long long> Integer(const std::string& text)
{
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        i++;
    if (i == text.size() || text.size() - i > 12)
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// "<degrees>.<tenth>" followed by byte 176 and "C", as tenths.
std::optional<long long> Shown(const std::string& text)
{
    const std::string tail = "\xb0"
                             "C";
    if (text.size() < 3 + tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    const std::string number = text.substr(0, text.size() - tail.size());
    const size_t point = number.size() - 2;
    if (number[point] != '.' || number[point + 1] < '0' || number[point + 1] > '9')
        return std::nullopt;
    const auto degrees = Integer(number.substr(0, point));
    if (!degrees || (number.substr(0, point) == "-0" && number[point + 1] == '0'))
        return std::nullopt;
    const long long tenth = number[point + 1] - '0';
    const bool negative = number[0] == '-';
    return *degrees * 10 + (negative ? -tenth : tenth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Output < 0)
        CaptureOutput();
    sim::reset();
    sim::set_file(sim::ThermalPath, std::string(reinterpret_cast<const char*>(data), size));

    // Older readings, and a TempString with no terminator left in it.
    for (int k = 0; k < 128; k++)
        DemoMem[k] = static_cast<uint16_t>(1000 + k);
    std::memset(TempString, 'x', sizeof TempString);
    const uint32_t open_before = sim::open_streams();

    StartOutput();
    LogCpuTemperature();
    const std::string printed = Printed();

    if (std::memchr(TempString, '\0', sizeof TempString) == nullptr)
        Fail("TempString not terminated", printed);
    if (sim::open_streams() != open_before)
        Fail("thermal file left open", printed);
    for (int k = 1; k < 128; k++)
        if (DemoMem[k] != 1000 + k - 1)
            Fail("history not moved by one place", printed);

    if (printed.empty()) {
        if (TempString[0] != '\0' || DemoMem[0] != NoReading)
            Fail("a reading without a printed line", printed);
        return 0;
    }
    if (printed.size() < 3 || printed.compare(printed.size() - 2, 2, "\r\n") != 0)
        Fail("not one line ending in CR LF", printed);
    const auto tenths = Integer(printed.substr(0, printed.size() - 2));
    if (!tenths)
        Fail("not one number on the line", printed);
    const auto shown = Shown(TempString);
    if (!shown || *shown != *tenths)
        Fail("TempString does not show the printed value", printed);
    const uint16_t expected = *tenths >= 1 && *tenths <= UINT16_MAX ? static_cast<uint16_t>(*tenths) : NoReading;
    if (DemoMem[0] != expected)
        Fail("history does not hold the printed value", printed);
    return 0;
}
