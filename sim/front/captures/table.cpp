// The captures' table, and the options and file lists read from it.
#include "sim/front/captures/table.h"
#include "sim/front/captures/pictures.h"
#include "sim/front/captures/shot_steps.h"
#include "sim/front/captures/shots.h"
#include "sim/front/captures/wire.h"

#include <array>
#include <utility>

namespace sim::front::capture {
namespace {

constexpr bool WholeFile = true, Folder = false;

constexpr Capture Captures[] = {
    {"--png", "FILE", "also write the glass as a PNG picture at the end", &CaptureFiles::png, WholeFile, png_open,
     nullptr, png_finish},
    {"--gif", "FILE", "write an animated GIF of the run, one frame per tick,\nequal ticks merged into one longer frame",
     &CaptureFiles::gif, WholeFile, gif_open, gif_tick, gif_finish},
    {"--shots", "DIR", "take each view in turn and save it once it has shown\n"
                       "for a while, as DIR/0-logo.png .. DIR/6-text.png; the\n"
                       "run ends by itself",
     &CaptureFiles::shots, Folder, shots::open, shots::tick, shots::finish, nullptr, true},
    {"--vcd", "FILE", "write a Value Change Dump of the eleven board lines;\n"
                      "one time step (nominally 1 us) per bcm2835 call,\n"
                      "sleeps one step",
     &CaptureFiles::vcd, WholeFile, vcd_open, nullptr, vcd_finish},
    {"--bus-log", "FILE", "write every byte the controller took, one a line,\nwith the meaning of each command",
     &CaptureFiles::bus_log, WholeFile, bus_log_open, nullptr, bus_log_finish},
    // The shot steps of --script, "shot@40 menu.png": no option of their own.
    {nullptr, nullptr, nullptr, nullptr, Folder, shot_steps::open, shot_steps::tick, shot_steps::finish,
     shot_steps::asked},
};

constexpr size_t Count = std::size(Captures);

// Row i's option takes the path into the run; an empty one is refused
// here, a path that cannot be written when the run starts.
template <size_t I>
std::string TakePath(Run& r, const std::string& name, const char* v)
{
    if (!*v)
        return bad_value(name, v, "a file name");
    r.captures.*Captures[I].path = v;
    return "";
}

// Row i's file, for the check that no two outputs name one file.
template <size_t I>
const std::string* FileOf(const Run& r)
{
    return &(r.captures.*Captures[I].path);
}

template <size_t I>
constexpr Option OptionOf()
{
    return {Captures[I].option, nullptr, Captures[I].value, Captures[I].help,
            Captures[I].option ? TakePath<I> : nullptr, false, nullptr, Captures[I].whole_file ? FileOf<I> : nullptr,
            Captures[I].views};
}

template <size_t... I>
constexpr std::array<Option, Count> OptionsOf(std::index_sequence<I...>)
{
    return {OptionOf<I>()...};
}

constexpr std::array<Option, Count> CaptureOptions = OptionsOf(std::make_index_sequence<Count>());
const OptionGroup Group = {"Captures", CaptureOptions};

} // namespace

std::span<const Capture> table()
{
    return Captures;
}

const OptionGroup& options()
{
    return Group;
}

bool asked(const Capture& capture, const CaptureFiles& files)
{
    return capture.path ? !(files.*capture.path).empty() : capture.asked(files);
}

bool any(const CaptureFiles& files)
{
    for (const Capture& c : Captures)
        if (asked(c, files))
            return true;
    return false;
}

std::vector<const std::string*> files(const CaptureFiles& files)
{
    std::vector<const std::string*> paths;
    for (const Capture& c : Captures)
        if (c.whole_file && !(files.*c.path).empty())
            paths.push_back(&(files.*c.path));
    return paths;
}

std::string cannot_write(const std::string& path, const std::string& why)
{
    return "cannot write " + escaped(path) + ": " + why;
}

} // namespace sim::front::capture
