// Any bytes as a press script (--script FILE): either refused with one line
// that names the line and says what is wrong, in printable ASCII whatever
// the script held, or taken as presses and shot steps that are all in range
// and that read back the same from their lines (for the presses, those
// --record writes).
#include "sim/front/run/record.h"
#include "sim/sim.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t LongestError = 120;

[[noreturn]] void Fail(const char* what, const std::string& error)
{
    std::fprintf(stderr, "script: %s; error \"%s\"\n", what, error.c_str());
    std::abort();
}

bool PrintableAscii(const std::string& text)
{
    for (const char c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sim::front;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Press> presses;
    std::vector<ShotStep> shots;
    std::string error;
    if (!parse_script(text, presses, error, nullptr, &shots)) {
        if (error.rfind("line ", 0) != 0)
            Fail("an error that names no line", error);
        if (!PrintableAscii(error) || error.size() > LongestError)
            Fail("an error that is not one short line of text", error);
        return 0;
    }
    if (!error.empty())
        Fail("an error with a script taken", error);
    std::string written;
    for (const Press& p : presses) {
        if (p.button >= sim::ButtonCount || p.tick < 1 || p.tick > MaxTicks)
            Fail("a press out of range", press_line(p));
        written += press_line(p) + "\n";
    }
    for (const ShotStep& s : shots) {
        if (s.tick < 1 || s.tick > MaxTicks || s.path.empty())
            Fail("a shot step out of range", shot_word(s.tick));
        written += shot_word(s.tick) + " " + s.path + "\n";
    }
    std::vector<Press> again;
    std::vector<ShotStep> shots_again;
    if (!parse_script(written, again, error, nullptr, &shots_again) || again != presses || shots_again != shots)
        Fail("the presses and shot steps do not read back as they were written", error);
    return 0;
}
