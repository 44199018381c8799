// The board revision read from any /proc/cpuinfo text: always 0, 1 or 2,
// the same on a second read, the file closed again, and 0 whenever the text
// holds no "Revision" word at all.
#include "board/board.h"
#include "sim/sim.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Fail(const char* what, int revision)
{
    std::fprintf(stderr, "revision: %s (result %d)\n", what, revision);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sim::reset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::set_file(sim::CpuinfoPath, text);

    const uint32_t open_before = sim::open_streams();
    const int revision = GetRaspberryHwRevision();
    if (revision < 0 || revision > 2)
        Fail("not 0, 1 or 2", revision);
    if (sim::open_streams() != open_before)
        Fail("/proc/cpuinfo left open", revision);
    if (GetRaspberryHwRevision() != revision)
        Fail("a second read differs", revision);
    if (revision != 0 && text.find("Revision") == std::string::npos)
        Fail("a revision without a Revision line", revision);
    return 0;
}
