// The captures of a run, one row each: its option and help, how its output
// opens, is written as the run goes and is finished. The options, the paths
// of the run, the trial opens, the end-of-run checks and the help all read
// this table; a new format is a row and its writer.
#pragma once

#include "sim/front/run/options.h"
#include "sim/front/run/run.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace sim::front::capture {

// An output as its writer gets it.
struct Output {
    const std::string& path; // empty for a row without a path
    int scale;               // of a picture: each panel pixel scale x scale
    // All the run asks for: a row without a path reads its outputs here.
    const CaptureFiles* files = nullptr;
};

// A row of the table. Its open and finish return what went wrong, empty
// when all is well: "cannot write PATH: WHY" (cannot_write()).
struct Capture {
    const char* option; // on the command line, "--png"; the page writes no files
    const char* value;  // name of the value in the help, "FILE"
    const char* help;   // its help; a '\n' starts a continuation line
    // A file written whole, as --png's: tried before the run with the
    // others, refused on a path that another output names, and at the end
    // checked to be still where the run made it. Otherwise a folder, as
    // --shots', made when the files are tried, or the shot steps'
    // pictures, each refused as a whole file is on a path that another
    // output or a script names, checked when the files are tried and
    // written at its tick.
    bool whole_file;
    // Makes the output ready: a whole file after every output was tried, a
    // folder while they are tried.
    std::string (*open)(const Output& output);
    // At the start of tick t's sleep of ms milliseconds; true when the
    // capture ends the run here. nullptr: nothing is written until the end.
    bool (*tick)(Run& run, const Output& output, int64_t t, uint32_t ms);
    // At the end of the run: writes what is left and closes.
    std::string (*finish)(const Output& output);
    // For a row without an option, whose outputs no option of their own
    // names (a script's shot steps): whether the run has any. Its writers
    // read them from Output::files.
    bool (*asked)(const CaptureFiles& files) = nullptr;
    // It walks the program's views (Option::views), pressing the buttons
    // itself, and ends the run once it has seen them.
    bool steers = false;
    // Of a folder: the files it will write there, which no other output may
    // name (Option::folder_files).
    std::vector<std::string> (*files_in)(const std::string& folder) = nullptr;
};

std::span<const Capture> table();

// Whether the run asks for the row's output.
bool asked(const Capture& capture, const CaptureFiles& files);
// The path the run gives the row's output; empty for a row without an
// option or one that the run does not ask for.
const std::string& path(const Capture& capture, const CaptureFiles& files);

// The table's rows as options of tovanel-sim's command line, with their
// heading in the help.
const OptionGroup& options();

// Whether the run asks for any capture.
bool any(const CaptureFiles& files);
// The paths of the whole files that the run asks for, in the table's order.
std::vector<const std::string*> files(const CaptureFiles& files);

// "cannot write PATH: WHY", the path shown in one line; WHY is errno's by
// default.
std::string cannot_write(const std::string& path, const std::string& why = std::strerror(errno));

} // namespace sim::front::capture
