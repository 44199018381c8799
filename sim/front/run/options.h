// tovanel-sim's options: one table of names, value checks and help lines.
// A part of the front end that needs options brings its own table and joins
// it in Tables() of options.cpp.
#pragma once

#include "sim/front/run/run.h"

#include <cstdint>
#include <span>
#include <string>

namespace sim::front {

struct Option {
    const char* name;  // "--ticks"
    const char* value; // name of the value in the help ("N"), nullptr for a flag
    const char* help;  // its help; a '\n' starts a continuation line
    // Takes the value into the run (nullptr for a flag); a bad value ends
    // the process through bad_value(). A plain function, so that the tables
    // are ready before any start-up code reads the command line.
    void (*apply)(Run& run, const char* name, const char* value);
};

// The options of the captures (pictures, films, the wire), in capture_options.cpp.
std::span<const Option> capture_options();

// A usage error: one line naming the option, the value and what it takes,
// then "try --help"; status 2, before anything runs.
[[noreturn]] void bad_value(const std::string& option, const std::string& value, const std::string& expected);
[[noreturn]] void usage_error(const std::string& message);
void warning(const std::string& message);

// A whole number in low..high, else a usage error of the option.
int64_t integer(const char* option, const char* text, int64_t low, int64_t high);
// YYYY-MM-DDTHH:MM:SS in UTC, as Unix seconds from 1970 on; else a usage
// error of the option.
int64_t time_of_day(const char* option, const char* text);
// BUTTON@TICK with BUTTON 0..4 or a name of ButtonNames; nullopt when malformed.
std::optional<Press> press(const std::string& text);
// An output file that could not be written is a usage error found before
// the run: its folder must exist and be writable, and an existing file
// writable and not a folder. Nothing is created.
void need_writable(const char* option, const std::string& path);

std::string usage();

// The whole command line into run, with the checks between options.
void parse(int argc, char** argv, Run& run);

} // namespace sim::front
