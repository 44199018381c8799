// The board the page asks for: the revision in /proc/cpuinfo and the thermal
// zone, set from the page's address before the program starts.
#include "sim/sim.h"

#include <emscripten.h>

#include <string>

namespace {

constexpr const char* CpuinfoPath = "/proc/cpuinfo";
constexpr const char* ThermalPath = "/sys/class/thermal/thermal_zone0/temp";

} // namespace

extern "C" {

// 0: no Revision line; 1 and 2: the codes of the first boards of each.
EMSCRIPTEN_KEEPALIVE void web_revision(int revision)
{
    static const char* const codes[3] = {"", "0002", "000e"};
    if (revision >= 0 && revision <= 2)
        sim::set_file(CpuinfoPath, sim::cpuinfo(codes[revision]));
}

// A fixed reading in millidegrees, as the kernel writes it.
EMSCRIPTEN_KEEPALIVE void web_temperature(int millidegrees)
{
    sim::set_file(ThermalPath, std::to_string(millidegrees) + "\n");
}

EMSCRIPTEN_KEEPALIVE void web_no_thermal()
{
    sim::set_file(ThermalPath, std::nullopt);
}

} // extern "C"
