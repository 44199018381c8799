// The options of a run: one table of names, values, help lines and value
// checks, read from tovanel-sim's command line and from the page's address
// ("?revision=1&ticks=40"), with the same checks and the same words.
#pragma once

#include "sim/front/run/run.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::front {

struct Option {
    const char* name;  // on the command line, "--ticks"; nullptr: not there
    const char* page;  // in the page's address, "ticks"; nullptr: not there
    const char* value; // name of the value in the help ("N"), nullptr for a flag
    const char* help;  // its help; a '\n' starts a continuation line
    // Takes the value into the run (nullptr for a flag on the command
    // line); returns what is wrong with it, empty when it is good; name is
    // the option as it was given. A plain function, so that the table is
    // ready before any start-up code reads the command line.
    std::string (*apply)(Run& run, const std::string& name, const char* value);
    // It may come more than once, each time adding to the run (--press).
    bool repeatable = false;
    // What the options of its group all set, "the thermal zone": only one
    // of them may be given. nullptr: no group.
    const char* sets = nullptr;
    // The file it writes, which no other output of the run may name too;
    // nullptr: no file.
    const std::string* (*output)(const Run& run) = nullptr;
    // It walks the program's views (--tour, --shots): a program without
    // any refuses it, and its help leaves it out.
    bool views = false;
    // The files it writes into a folder (--shots' pictures), which no other
    // output of the run may name either; nullptr: none.
    std::vector<std::string> (*folder_files)(const Run& run) = nullptr;
};

// The command line's options of every run and the page's parameters.
std::span<const Option> options();

// Options that a front end adds of its own (tovanel-sim's captures), handed
// to parse() and usage() with the heading of their part of the help.
struct OptionGroup {
    const char* heading = nullptr; // "Captures"
    std::span<const Option> options;
};

// Text of the user's in a message of one line: tabs, line ends and other
// control bytes escaped (a line feed as \n, ESC as \x1B), so that the
// terminal shows them instead of acting on them.
std::string escaped(const std::string& text);

// "bad NAME 'VALUE': expected EXPECTED"
std::string bad_value(const std::string& name, const std::string& value, const std::string& expected);
void warning(const std::string& message);

// A whole number in low..high into value; else the message of bad_value()
// (expected "a whole number from LOW to HIGH", or LOW..HIGH when dots).
std::string integer(const std::string& name, const char* text, int64_t low, int64_t high, int64_t& value,
                    bool dots = false);
// YYYY-MM-DDTHH:MM:SS in UTC into seconds, Unix seconds from 1970 on; else
// the message of bad_value().
std::string time_of_day(const std::string& name, const char* text, int64_t& seconds);
// BUTTON@TICK with BUTTON 0..4 or a name of sim::ButtonNames; nullopt when malformed.
std::optional<Press> press(const std::string& text);
// The TICK of a press or a shot step: digits alone, 1..MaxTicks; nullopt else.
std::optional<int64_t> tick_number(const std::string& text);
// An output file that could not be written is a usage error found before
// the run: its folder must exist and be writable, and an existing file
// writable and not a folder. Nothing is created. Empty, or why not.
std::string need_writable(const std::string& option, const std::string& path);

// The name the messages and the help go by: the last part of the command
// line's first word, so that a program's twin speaks as itself
// ("clock-sim: ..."); "tovanel-sim" until a command line is read.
const std::string& program_name();

// The help: the options of every run, then the group's under its heading.
std::string usage(const OptionGroup& more = {});
// What makes a run in virtual time, for the messages: "--ticks N, --tour or
// --shots DIR"; "--ticks N" for a program without views, whose twin refuses
// the other two.
std::string virtual_time_runs();

// The command line into run, with the checks between options: empty, or
// the first thing wrong. Stops at --help.
std::string parse(int argc, char** argv, Run& run, const OptionGroup& more = {});
// The page's address, "?revision=1&ticks=40" (the leading '?' optional,
// percent escapes and '+' decoded): every parameter that is unknown or
// ill-formed, each in a message of its own; the good ones are taken.
std::vector<std::string> parse_address(const std::string& query, Run& run);

} // namespace sim::front
