// tovanel-sim's command line, read into a Run. Each option is a line of a
// table: its name, its value, its help and the check of its value.
#include "sim/front/run/options.h"
#include "sim/front/run/record.h"
#include "sim/front/views/views.h"
#include "sim/sim.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace sim::front {
namespace {

void Help(Run&, const char*, const char*);

const Option RunOptions[] = {
    {"--ticks", "N", "end with status 0 after N ticks (100 ms each of\nvirtual time) and print the glass",
     [](Run& r, const char* name, const char* v) { r.ticks = integer(name, v, 0, MaxTicks); }},
    {"--tour", nullptr, "walk through the seven views, printing each one",
     [](Run& r, const char*, const char*) { r.tour = true; }},
    {"--live", nullptr, "the live board in the terminal (the default when\nstandard input and output are a terminal)",
     [](Run& r, const char*, const char*) { r.live = true; }},
    {"--press", "BUTTON@TICK",
     "hold BUTTON during tick TICK (1 = the first tick);\nBUTTON is 0..4 or up, prev, light, next, down; a\n"
     "press after the last tick of --ticks is an error",
     [](Run& r, const char* name, const char* v) {
         const auto p = press(v);
         if (!p)
             bad_value(name, v, "BUTTON@TICK, BUTTON 0..4 or up, prev, light, next, down, TICK 1 or more");
         r.presses.push_back(*p);
     }},
    {"--script", "FILE", "the presses of FILE, one BUTTON@TICK a line ('#'\nstarts a comment), as --record writes them",
     [](Run& r, const char* name, const char* v) {
         std::string error;
         if (!read_script(v, r.presses, error))
             usage_error(std::string(name) + " " + v + ": " + error);
     }},
    {"--record", "FILE", "live board: write every press to FILE, as --script\nreads it",
     [](Run& r, const char* name, const char* v) {
         need_writable(name, v);
         r.record = v;
     }},
    {"--glass", "half|braille", "live board: draw the glass with half blocks\n"
                                "(130 x 37 cells) or braille (66 x 21); the default\n"
                                "takes the larger that fits",
     [](Run& r, const char* name, const char* v) {
         const std::string s = v;
         if (s == "half")
             r.cells = Cells::Half;
         else if (s == "braille")
             r.cells = Cells::Braille;
         else
             bad_value(name, s, "half or braille");
     }},
    {"--ascii", nullptr, "print the glass as '#' and '.' instead of half blocks;\n"
                         "live board: draw it in ASCII",
     [](Run& r, const char*, const char*) { r.style = TextStyle::Ascii; }},
    {"--revision", "0|1|2", "board revision in /proc/cpuinfo (0: no Revision line)",
     [](Run&, const char* name, const char* v) {
         set_file(CpuinfoPath, cpuinfo_of_revision(static_cast<int>(integer(name, v, 0, 2))));
     }},
    {"--temp", "MILLIDEGREES", "fixed SoC temperature, e.g. 48312",
     [](Run&, const char* name, const char* v) {
         set_file(ThermalPath, std::to_string(integer(name, v, -1000000, 1000000)) + "\n");
     }},
    {"--temp-file", "PATH", "serve the thermal zone from a host file, read anew\nat every reading",
     [](Run&, const char* name, const char* v) {
         // A file that is not there yet may come; a FIFO, a device, a
         // folder or a large file is no thermal zone.
         std::string text, error;
         if (!read_host_file(v, SmallFileLimit, text, error)) {
             if (errno != ENOENT && errno != EACCES)
                 usage_error(std::string(name) + " " + v + ": " + error);
             warning(std::string(name) + " " + v + ": " + error
                     + "; the thermal zone reads as missing until it can be read");
         }
         redirect_file(ThermalPath, v);
     }},
    {"--no-thermal", nullptr, "no thermal zone file at all",
     [](Run&, const char*, const char*) { set_file(ThermalPath, std::nullopt); }},
    {"--fail-init", nullptr, "make bcm2835_init fail as without GPIO access",
     [](Run&, const char*, const char*) { fail_init(true); }},
    {"--clock", "YYYY-MM-DDTHH:MM:SS",
     "the program's time of day at the start, in UTC; it\nmoves with virtual time (default: the same fixed\n"
     "start in every run)",
     [](Run&, const char* name, const char* v) { set_clock_start(time_of_day(name, v)); }},
    {"--file", "PATH=FILE", "the program reads its file PATH (e.g. /proc/loadavg)\nfrom the host's FILE, anew at every open",
     [](Run&, const char* name, const char* v) {
         const std::string text = v;
         const size_t equals = text.find('=');
         if (equals == std::string::npos || text[0] != '/' || equals + 1 == text.size())
             bad_value(name, text, "PATH=FILE with PATH absolute, e.g. /proc/loadavg=load.txt");
         // As --temp-file: a file that is not there yet may come; a FIFO,
         // a device, a folder or a large file is refused.
         const std::string path = text.substr(0, equals), file = text.substr(equals + 1);
         std::string content, error;
         if (!read_host_file(file, SmallFileLimit, content, error)) {
             if (errno != ENOENT && errno != EACCES)
                 usage_error(std::string(name) + " " + file + ": " + error);
             warning(std::string(name) + " " + file + ": " + error + "; the program finds no " + path
                     + " until it can be read");
         }
         redirect_file(path, file);
     }},
};

const Option HelpOption[] = {{"--help", nullptr, "show this help", Help}};

std::vector<std::span<const Option>> Tables()
{
    return {RunOptions, capture_options(), HelpOption};
}

const Option* Find(const std::string& name)
{
    for (const auto& table : Tables())
        for (const Option& o : table)
            if (name == o.name)
                return &o;
    return nullptr;
}

void Help(Run&, const char*, const char*)
{
    std::fputs(usage().c_str(), stdout);
    std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
}

// The checks that concern more than one option.
void Check(const Run& r)
{
    if (r.tour && (r.ticks || !r.presses.empty()))
        usage_error("--tour takes the buttons itself; it does not go with --ticks, --press or --script");
    if (r.live && (r.ticks || r.tour))
        usage_error("--live runs until it is ended; it does not go with --ticks or --tour");
    if (r.ends_itself && (r.ticks || r.tour || r.live))
        usage_error("--shots steers the run itself; it does not go with --ticks, --tour or --live");
    if ((r.tour || r.ends_itself) && views::all().empty())
        usage_error(std::string(r.tour ? "--tour" : "--shots") + " shows the program's views; this program has none");
    if (r.ticks)
        for (const Press& p : r.presses)
            if (p.tick > *r.ticks)
                usage_error("the press " + std::string(sim::ButtonNames[p.button]) + "@" + std::to_string(p.tick)
                            + " comes after the last tick (" + std::to_string(*r.ticks) + ")");
}

} // namespace

[[noreturn]] void usage_error(const std::string& message)
{
    std::fprintf(stderr, "tovanel-sim: %s; try --help\n", message.c_str());
    std::exit(2);
}

[[noreturn]] void bad_value(const std::string& option, const std::string& value, const std::string& expected)
{
    usage_error("bad " + option + " '" + value + "': expected " + expected);
}

void warning(const std::string& message)
{
    std::fprintf(stderr, "tovanel-sim: warning: %s\n", message.c_str());
}

int64_t integer(const char* option, const char* text, int64_t low, int64_t high)
{
    const std::string expected =
        "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!*text)
        bad_value(option, text, expected);
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno || *end || value < low || value > high)
        bad_value(option, text, expected);
    return value;
}

int64_t time_of_day(const char* option, const char* text)
{
    const char* expected = "a time of day as YYYY-MM-DDTHH:MM:SS, e.g. 2026-12-24T18:00:00";
    std::tm fields{};
    int length = 0;
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &length) != 6
        || text[length] != '\0' || length != 19)
        bad_value(option, text, expected);
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // timegm carries days and hours over; a date it changed did not exist.
    const std::tm asked = fields;
    const time_t seconds = timegm(&fields);
    if (fields.tm_year < 70 || fields.tm_year != asked.tm_year || fields.tm_mon != asked.tm_mon
        || fields.tm_mday != asked.tm_mday || fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min
        || fields.tm_sec != asked.tm_sec)
        bad_value(option, text, expected);
    return static_cast<int64_t>(seconds);
}

std::optional<Press> press(const std::string& text)
{
    const size_t at = text.find('@');
    if (at == std::string::npos)
        return std::nullopt;
    const std::string name = text.substr(0, at), tick = text.substr(at + 1);
    const std::optional<int> button = button_named(name);
    if (!button || tick.empty() || tick.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int64_t t = std::strtoll(tick.c_str(), nullptr, 10);
    if (t < 1 || t > MaxTicks)
        return std::nullopt;
    return Press{static_cast<uint8_t>(*button), t};
}

void need_writable(const char* option, const std::string& path)
{
    struct stat st;
    if (path.empty())
        usage_error(std::string("bad ") + option + " '': expected a file name");
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            usage_error(std::string(option) + " " + path + ": is a folder");
        if (access(path.c_str(), W_OK) != 0)
            usage_error(std::string(option) + " " + path + ": " + std::strerror(errno));
        return;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        usage_error(std::string(option) + " " + path + ": no folder " + folder);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        usage_error(std::string(option) + " " + path + ": cannot write in " + folder + ": " + std::strerror(errno));
}

std::string usage()
{
    std::string text = "usage: tovanel-sim [OPTION]...\n"
                       "Runs the Tovanel board demo on a virtual board.\n\n";
    for (const auto& table : Tables())
        for (const Option& o : table) {
            std::string head = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
            std::string help = o.help;
            if (!help.empty() && help.back() == '\n')
                help.pop_back();
            for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
                help.insert(nl + 1, 24, ' ');
            if (head.size() > 23)
                head += "\n" + std::string(24, ' ');
            else
                head.resize(24, ' ');
            text += head + help + "\n";
        }
    text += "\n"
            "On a terminal the demo runs as the live board in real time: Left/Right\n"
            "change the view, Up/Down or + and - the contrast, Space or b the backlight,\n"
            "s saves the glass as a PNG; 1..5 or u p l n d press a button; q or Esc\n"
            "ends. Elsewhere give --ticks or --tour (or an option that ends the run\n"
            "by itself). Relative paths are taken from the current folder.\n";
    return text;
}

void parse(int argc, char** argv, Run& run)
{
    for (int i = 1; i < argc; i++) {
        const std::string name = argv[i];
        const Option* o = Find(name);
        if (!o)
            usage_error("unknown option '" + name + "'");
        const char* value = nullptr;
        if (o->value) {
            if (i + 1 >= argc)
                usage_error(name + " needs a value: " + o->value);
            value = argv[++i];
        }
        o->apply(run, o->name, value);
    }
    Check(run);
}

} // namespace sim::front
