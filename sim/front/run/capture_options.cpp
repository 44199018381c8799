// The options of the captures (pictures, films, the wire) in the table of
// the command line. The captures keep their settings themselves; the run
// learns only what concerns it: whether they end the run by themselves,
// and the scale for the live board's own pictures.
#include "sim/front/captures/capture.h"
#include "sim/front/run/options.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace sim::front {
namespace {

void Take(Run& run, const char* name, const char* value)
{
    if (const std::string error = capture::set(name, value); !error.empty())
        usage_error(error);
    run.ends_itself = capture::drives_run();
    if (std::string(name) == "--scale")
        run.scale = std::atoi(value); // checked by capture::set()
}

} // namespace

std::span<const Option> capture_options()
{
    static const std::vector<Option> table = [] {
        size_t count = 0;
        const capture::Option* captures = capture::options(count);
        std::vector<Option> out;
        for (size_t i = 0; i < count; i++)
            out.push_back({captures[i].name, captures[i].value, captures[i].help, Take});
        return out;
    }();
    return table;
}

} // namespace sim::front
