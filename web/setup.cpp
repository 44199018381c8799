// The board the page asks for: the revision in /proc/cpuinfo and the thermal
// zone, set from the page's address before the program starts.
#include "sim/sim.h"

#include <emscripten.h>

#include <string>

extern "C" {

// 0: no Revision line; 1 and 2: the codes of the first boards of each.
EMSCRIPTEN_KEEPALIVE void web_revision(int revision)
{
    if (revision >= 0 && revision <= 2)
        sim::set_file(sim::CpuinfoPath, sim::cpuinfo_of_revision(revision));
}

// A fixed reading in millidegrees, as the kernel writes it.
EMSCRIPTEN_KEEPALIVE void web_temperature(int millidegrees)
{
    sim::set_file(sim::ThermalPath, std::to_string(millidegrees) + "\n");
}

EMSCRIPTEN_KEEPALIVE void web_no_thermal()
{
    sim::set_file(sim::ThermalPath, std::nullopt);
}

} // extern "C"
