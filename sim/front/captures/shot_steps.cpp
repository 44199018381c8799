// A script's shot steps ("shot@40 menu.png"): the glass as a PNG after the
// step's tick, as --ticks TICK --png FILE would leave it. A row of the
// captures' table without an option of its own: --script gives the steps.
#include "sim/front/captures/glass.h"
#include "sim/front/captures/table.h"
#include "sim/front/run/options.h"
#include "sim/front/run/record.h"

#include <cerrno>
#include <cstring>

namespace sim::front::capture::shot_steps {
namespace {

std::string Error; // of the first picture that could not be written

} // namespace

bool asked(const CaptureFiles& files)
{
    return !files.shot_steps.empty();
}

std::string open(const Output& output)
{
    for (const ShotStep& s : output.files->shot_steps)
        if (std::string error = need_writable(shot_word(s.tick), s.path); !error.empty())
            return error;
    return "";
}

bool tick(Run&, const Output& output, int64_t t, uint32_t)
{
    // The glass at tick t's sleep is the one the program left after tick t - 1.
    for (const ShotStep& s : output.files->shot_steps)
        if (s.tick == t - 1 && !write_png(s.path, output.scale) && Error.empty())
            Error = shot_word(s.tick) + ": " + cannot_write(s.path);
    return false;
}

std::string finish(const Output&)
{
    return Error;
}

} // namespace sim::front::capture::shot_steps
