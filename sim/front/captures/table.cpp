// The captures' table, and the options and file lists read from it.
#include "sim/front/captures/table.h"

#include <array>
#include <utility>

namespace sim::front::capture {

// The writers of the rows, each in the file of its format (png.cpp for
// png::, ...). The table is all that calls them, so they are declared here,
// beside their rows.
namespace png {
std::string open(const Output& output);
std::string finish(const Output& output); // the glass at the end of the run
} // namespace png
namespace gif {
std::string open(const Output& output);
bool tick(Run& run, const Output& output, int64_t t, uint32_t ms); // a frame a tick
std::string finish(const Output& output);
} // namespace gif
namespace shots {
std::vector<std::string> files(const std::string& folder); // "DIR/0-logo.png", ...
std::string open(const Output& output); // makes the folder if it is missing
// Takes the picture of the view that is due and presses "next"; true once
// the last view is taken, or a picture could not be written.
bool tick(Run& run, const Output& output, int64_t t, uint32_t ms);
std::string finish(const Output& output);
} // namespace shots
namespace vcd {
std::string open(const Output& output); // from then on every pin call is dumped
std::string finish(const Output& output);
} // namespace vcd
namespace bus_log {
std::string open(const Output& output); // from then on every byte taken is a line
std::string finish(const Output& output);
} // namespace bus_log
namespace shot_steps {
bool asked(const CaptureFiles& files);
std::string open(const Output& output); // each picture can be written; nothing is created
bool tick(Run& run, const Output& output, int64_t t, uint32_t ms); // the steps of tick t - 1
std::string finish(const Output& output);
} // namespace shot_steps

namespace {

constexpr bool WholeFile = true, Folder = false;

constexpr Capture Captures[] = {
    {"--png", "FILE", "also write the glass as a PNG picture at the end", WholeFile, png::open, nullptr, png::finish},
    {"--gif", "FILE", "write an animated GIF of the run, one frame per tick,\nequal ticks merged into one longer frame",
     WholeFile, gif::open, gif::tick, gif::finish},
    {"--shots", "DIR", "take each view in turn and save it once it has shown\n"
                       "for a while, as DIR/0-logo.png .. DIR/6-text.png; the\n"
                       "run ends by itself",
     Folder, shots::open, shots::tick, shots::finish, nullptr, true, shots::files},
    {"--vcd", "FILE", "write a Value Change Dump of the eleven board lines;\n"
                      "one time step (nominally 1 us) per bcm2835 call,\n"
                      "sleeps one step",
     WholeFile, vcd::open, nullptr, vcd::finish},
    {"--bus-log", "FILE", "write every byte the controller took, one a line,\nwith the meaning of each command",
     WholeFile, bus_log::open, nullptr, bus_log::finish},
    // The shot steps of --script, "shot@40 menu.png": no option of their own.
    {nullptr, nullptr, nullptr, Folder, shot_steps::open, shot_steps::tick, shot_steps::finish, shot_steps::asked},
};

constexpr size_t Count = std::size(Captures);

// Row i's option takes the path into the run; an empty one is refused
// here, a path that cannot be written when the run starts.
template <size_t I>
std::string TakePath(Run& r, const std::string& name, const char* v)
{
    if (!*v)
        return bad_value(name, v, "a file name");
    r.captures.paths[Captures[I].option] = v;
    r.captures.steered = r.captures.steered || Captures[I].steers;
    return "";
}

// Row i's file, for the check that no two outputs name one file.
template <size_t I>
const std::string* FileOf(const Run& r)
{
    return &path(Captures[I], r.captures);
}

// Row i's files in its folder, for the same check. The row is read through
// table(): GCC warns of a constant row's function tested for nullptr.
template <size_t I>
std::vector<std::string> FolderFilesOf(const Run& r)
{
    const Capture& row = table()[I];
    const std::string& folder = path(row, r.captures);
    return folder.empty() || !row.files_in ? std::vector<std::string>{} : row.files_in(folder);
}

template <size_t I>
constexpr Option OptionOf()
{
    return {Captures[I].option, nullptr, Captures[I].value, Captures[I].help,
            Captures[I].option ? TakePath<I> : nullptr, false, nullptr, Captures[I].whole_file ? FileOf<I> : nullptr,
            Captures[I].steers, FolderFilesOf<I>};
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

const std::string& path(const Capture& capture, const CaptureFiles& files)
{
    static const std::string none;
    const auto given = capture.option ? files.paths.find(capture.option) : files.paths.end();
    return given == files.paths.end() ? none : given->second;
}

bool asked(const Capture& capture, const CaptureFiles& files)
{
    return capture.option ? !path(capture, files).empty() : capture.asked(files);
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
        if (c.whole_file && asked(c, files))
            paths.push_back(&path(c, files));
    return paths;
}

std::string cannot_write(const std::string& path, const std::string& why)
{
    return "cannot write " + escaped(path) + ": " + why;
}

} // namespace sim::front::capture
