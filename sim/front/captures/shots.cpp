// --shots: the program's views in turn, each saved as it stands after
// TicksPerView ticks; the button "next" moves on, as a person would.
#include "sim/front/captures/pictures.h"
#include "sim/front/captures/table.h"
#include "sim/front/run/options.h"
#include "sim/front/views/views.h"
#include "sim/sim.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace sim::front::capture::shots {
namespace {

// Ticks each view stays: bubbles travel, the graph takes readings.
constexpr int64_t TicksPerView = 40;

std::string Error; // of the picture that could not be written

// The file of view n in dir, "dir/1-temperature.png".
std::string File(const std::string& dir, int view)
{
    return dir + "/" + std::to_string(view) + "-" + views::all()[static_cast<size_t>(view)].file + ".png";
}

} // namespace

std::vector<std::string> files(const std::string& folder)
{
    std::vector<std::string> all;
    for (size_t view = 0; view < views::all().size(); view++)
        all.push_back(File(folder, static_cast<int>(view)));
    return all;
}

std::string open(const Output& output)
{
    const std::string& dir = output.path;
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        return "cannot make " + escaped(dir) + ": " + std::strerror(errno);
    struct stat info{};
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return escaped(dir) + " is not a directory";
    if (access(dir.c_str(), W_OK) != 0)
        return "cannot write into " + escaped(dir) + ": " + std::strerror(errno);
    return "";
}

bool tick(Run& run, const Output& output, int64_t t, uint32_t)
{
    if (t % TicksPerView != 0)
        return false;
    const int view = static_cast<int>(t / TicksPerView - 1);
    const std::string path = File(output.path, view);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || !write_png_and_close(out, panel_now(), output.scale)) {
        Error = cannot_write(path);
        return true;
    }
    if (view == static_cast<int>(views::all().size()) - 1)
        return true;
    run.presses.push_back({static_cast<uint8_t>(views::next_button()), t});
    return false;
}

std::string finish(const Output&)
{
    return Error;
}

} // namespace sim::front::capture::shots
