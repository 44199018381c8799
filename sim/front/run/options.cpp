// The options of a run, read into a Run from tovanel-sim's command line or
// from the page's address. Each option is a line of one table: its names,
// its value, its help and the check of its value.
#include "sim/front/run/options.h"
#include "sim/front/run/record.h"
#include "sim/front/views/views.h"
#include "sim/sim.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

namespace sim::front {
namespace {

constexpr const char* PressExpected = "BUTTON@TICK, BUTTON 0..4 or up, prev, light, next, down, TICK 1 or more";

// Appends to the presses already there, so --press, repeated or mixed with --script, adds up. The
// page's script parameter comes through here too.
std::string AddPress(Run& r, const std::string& name, const char* v)
{
    const auto p = press(v);
    if (!p)
        return bad_value(name, v, PressExpected);
    r.presses.push_back(*p);
    return "";
}

// An output file of the captures: its path, checked when the run starts.
template <std::string CaptureFiles::*File>
std::string Capture(Run& r, const std::string& name, const char* v)
{
    // An empty path means an output that was not asked for, as SharedOutput() reads it, so it
    // cannot be accepted as a name.
    if (!*v)
        return bad_value(name, v, "a file name");
    r.captures.*File = v;
    return "";
}

// A flag of the command line: given, it is set.
template <bool Run::*Set>
std::string Flag(Run& r, const std::string&, const char*)
{
    // The member is a template argument, so every flag gets a plain function of its own that the
    // table can hold. The value is ignored; parse() passes nullptr for a flag.
    r.*Set = true;
    return "";
}

// A flag of the page's address: 1 or 0.
template <bool Run::*Flag>
std::string PageFlag(Run& r, const std::string& name, const char* v)
{
    const std::string s = v;
    // A parameter without '=' arrives here as an empty value and is refused.
    if (s != "0" && s != "1")
        return bad_value(name, s, "1 or 0");
    r.*Flag = s == "1";
    return "";
}

// Each entry gives the command line name, the page's name, the value's placeholder, the help and
// the function that applies it. A null name keeps the option out of that place, and a null
// placeholder means that no value follows. usage() prints the entries in this order and indents
// the help after each newline.
const Option Options[] = {
    {"--ticks", "ticks", "N", "end with status 0 after N ticks (a sleep of the\nprogram each, 100 ms in the demo) and print the glass",
     [](Run& r, const std::string& name, const char* v) {
         // Read into a local, so that ticks stays unset after an error. Zero is allowed and still
         // counts as given, since ticks is tested for being set and not for its number.
         int64_t n = 0;
         std::string error = integer(name, v, 0, MaxTicks, n);
         if (error.empty())
             r.ticks = n;
         return error;
     }},
    {"--tour", nullptr, nullptr, "walk through the program's views, printing each one", Flag<&Run::tour>},
    {"--live", nullptr, nullptr, "the live board in the terminal (the default when\nstandard input and output are a terminal)",
     Flag<&Run::live>},
    {"--press", nullptr, "BUTTON@TICK",
     "hold BUTTON during tick TICK (1 = the first tick);\nBUTTON is 0..4 or up, prev, light, next, down; a\n"
     "press after the last tick of --ticks is an error",
     AddPress},
    // The page's presses, as many --press in one parameter.
    {nullptr, "script", "BUTTON@TICK,...", "",
     [](Run& r, const std::string& name, const char* v) {
         // Empty items are passed over: "up@1,,2@5" gives the items at 0 and 6, and the empty one
         // at 5 adds nothing. The first bad item ends the reading, with the presses before it
         // already added.
         const std::string list = v;
         for (size_t start = 0; start <= list.size();) {
             // min() turns npos into the end of the list, so the last item needs no comma. Start
             // then becomes size + 1 and the loop ends.
             const size_t comma = std::min(list.find(',', start), list.size());
             if (comma > start)
                 if (std::string error = AddPress(r, name, list.substr(start, comma - start).c_str()); !error.empty())
                     return error;
             start = comma + 1;
         }
         return std::string();
     }},
    {"--script", nullptr, "FILE", "the presses of FILE, one BUTTON@TICK a line ('#'\nstarts a comment), as --record writes them; without\n"
                                  "--ticks, a record runs for the ticks it states",
     [](Run& r, const std::string& name, const char* v) {
         // The ticks that the record states go to script_ticks and not to ticks, so that parse()
         // can let --ticks win.
         std::string error;
         return read_script(v, r.presses, error, &r.script_ticks) ? "" : name + " " + shown(v) + ": " + error;
     }},
    {"--record", nullptr, "FILE", "live board: write every press to FILE, as --script\nreads it",
     [](Run& r, const std::string& name, const char* v) {
         r.record = v;
         return need_writable(name, v);
     }},
    {"--glass", nullptr, "half|braille", "live board: draw the glass with half blocks\n"
                                "(130 x 37 cells) or braille (66 x 21); the default\n"
                                "takes the larger that fits",
     [](Run& r, const std::string& name, const char* v) {
         const std::string s = v;
         if (s == "half")
             r.cells = Cells::Half;
         else if (s == "braille")
             r.cells = Cells::Braille;
         else
             return bad_value(name, s, "half or braille");
         return std::string();
     }},
    {"--ascii", nullptr, nullptr, "print the glass as '#' and '.' instead of half blocks;\n"
                                  "live board: draw it in ASCII",
     [](Run& r, const std::string&, const char*) {
         r.style = TextStyle::Ascii;
         return std::string();
     }},
    {"--revision", "revision", "0|1|2", "board revision in /proc/cpuinfo (0: no Revision line)",
     [](Run&, const std::string& name, const char* v) {
         // This option and the others that leave Run unnamed act on the simulated board at once,
         // while the options are still being read. They are not undone when a later option or
         // Check() fails.
         int64_t revision = 0;
         std::string error = integer(name, v, 0, 2, revision);
         if (error.empty())
             set_file(CpuinfoPath, cpuinfo_of_revision(static_cast<int>(revision)));
         return error;
     }},
    {"--temp", "temp", "MILLIDEGREES", "fixed SoC temperature, e.g. 48312; none: no thermal\nzone file, as --no-thermal",
     [](Run&, const std::string& name, const char* v) {
         // No content at all stands for a missing file, which differs from an empty one.
         if (std::strcmp(v, "none") == 0) {
             set_file(ThermalPath, std::nullopt);
             return std::string();
         }
         // The number is written anew from its value with a newline, so 48312 is served as
         // "48312\n" and 007 as "7\n".
         int64_t milli = 0;
         std::string error = integer(name, v, -1000000, 1000000, milli);
         if (error.empty())
             set_file(ThermalPath, std::to_string(milli) + "\n");
         else
             error += ", or none";
         return error;
     }},
    {"--temp-file", nullptr, "PATH", "serve the thermal zone from a host file, read anew\nat every reading",
     [](Run&, const std::string& name, const char* v) {
         // A file that is not there yet may come; a FIFO, a device, a
         // folder or a large file is no thermal zone.
         std::string text, error;
         // The file is read here only to judge it, and the text is dropped. What the program gets
         // is read later through the redirection.
         if (!read_host_file(v, SmallFileLimit, text, error)) {
             // Relies on errno as read_host_file() left it, so no other call may come between.
             if (errno != ENOENT && errno != EACCES)
                 return name + " " + shown(v) + ": " + error;
             warning(name + " " + shown(v) + ": " + error + "; the thermal zone reads as missing until it can be read");
         }
         redirect_file(ThermalPath, v);
         return std::string();
     }},
    {"--no-thermal", nullptr, nullptr, "no thermal zone file at all",
     [](Run&, const std::string&, const char*) {
         set_file(ThermalPath, std::nullopt);
         return std::string();
     }},
    {"--fail-init", nullptr, nullptr, "make bcm2835_init fail as without GPIO access",
     [](Run&, const std::string&, const char*) {
         fail_init(true);
         return std::string();
     }},
    {"--clock", nullptr, "YYYY-MM-DDTHH:MM:SS",
     "the program's time of day at the start, in UTC; it\nmoves with virtual time (default: the same fixed\n"
     "start in every run)",
     [](Run&, const std::string& name, const char* v) {
         int64_t seconds = 0;
         std::string error = time_of_day(name, v, seconds);
         if (error.empty())
             set_clock_start(seconds);
         return error;
     }},
    {"--file", nullptr, "PATH=FILE", "the program reads its file PATH (e.g. /proc/loadavg)\nfrom the host's FILE, anew at every open",
     [](Run&, const std::string& name, const char* v) {
         const std::string text = v;
         // The first '=' splits, so FILE may hold more of them but PATH may not:
         // "/proc/loadavg=a=b.txt" serves a=b.txt.
         const size_t equals = text.find('=');
         // The test for npos comes first, so an empty value never gets as far as text[0].
         // "=load.txt" fails on the slash and "/proc/loadavg=" on the empty FILE.
         if (equals == std::string::npos || text[0] != '/' || equals + 1 == text.size())
             return bad_value(name, text, "PATH=FILE with PATH absolute, e.g. /proc/loadavg=load.txt");
         // As --temp-file: a file that is not there yet may come; a FIFO,
         // a device, a folder or a large file is refused.
         const std::string path = text.substr(0, equals), file = text.substr(equals + 1);
         std::string content, error;
         if (!read_host_file(file, SmallFileLimit, content, error)) {
             if (errno != ENOENT && errno != EACCES)
                 return name + " " + shown(file) + ": " + error;
             warning(name + " " + shown(file) + ": " + error + "; the program finds no " + shown(path) + " until it can be read");
         }
         redirect_file(path, file);
         return std::string();
     }},
    {"--png", nullptr, "FILE", "also write the glass as a PNG picture at the end", Capture<&CaptureFiles::png>},
    {"--gif", nullptr, "FILE", "write an animated GIF of the run, one frame per tick,\n"
                      "equal ticks merged into one longer frame", Capture<&CaptureFiles::gif>},
    {"--shots", nullptr, "DIR", "take each view in turn and save it once it has shown\n"
                       "for a while, as DIR/0-logo.png .. DIR/6-text.png; the\n"
                       "run ends by itself", Capture<&CaptureFiles::shots>},
    {"--scale", nullptr, "N", "scale --png, --gif and --shots: each panel pixel\n"
                     "N x N picture pixels, N 1..16 (default 4)",
     [](Run& r, const std::string& name, const char* v) {
         int64_t n = 0;
         // The last argument asks for the short wording of the range, "1..16", in the error.
         std::string error = integer(name, v, MinScale, MaxScale, n, true);
         if (error.empty())
             r.scale = static_cast<int>(n);
         return error;
     }},
    {"--vcd", nullptr, "FILE", "write a Value Change Dump of the eleven board lines;\n"
                      "one time step (nominally 1 us) per bcm2835 call,\n"
                      "sleeps one step", Capture<&CaptureFiles::vcd>},
    {"--bus-log", nullptr, "FILE", "write every byte the controller took, one a line,\n"
                          "with the meaning of each command", Capture<&CaptureFiles::bus_log>},
    {"--strict", nullptr, nullptr, "end with status 3 when the run had protocol faults\n"
                          "or pin misuses (they are counted on stderr anyway)",
     [](Run& r, const std::string&, const char*) {
         r.captures.strict = true;
         return std::string();
     }},
    {nullptr, "fast", "1|0", "", PageFlag<&Run::fast>},
    {nullptr, "paused", "1|0", "", PageFlag<&Run::paused>},
    {"--help", nullptr, nullptr, "show this help (also -h)", Flag<&Run::help>},
    {"--version", nullptr, nullptr, "show the version", Flag<&Run::version>},
};

// The help states these numbers as plain text, so the build stops when a constant moves without
// it.
static_assert(MinScale == 1 && MaxScale == 16 && DefaultScale == 4, "the help of --scale");

// The flag chooses which of the two names is compared, and entries without that name are skipped.
// The result points into the table itself, so two finds of one option give the same address, on
// which parse() relies to notice repeats.
const Option* Find(const std::string& name, bool page)
{
    for (const Option& o : Options)
        if (const char* own = page ? o.page : o.name; own && name == own)
            return &o;
    return nullptr;
}

// Options that may come more than once, each adding to the run.
bool Repeatable(const std::string& name)
{
    return name == "--press" || name == "--script" || name == "--file";
}

// The option given before that sets the thermal zone too, or empty.
std::string OtherThermal(const std::vector<const Option*>& given, const std::string& name)
{
    // These three write or redirect the same file, so the last would silently win. parse() has
    // already put the current option into the list, which is why an equal name is skipped below.
    static const char* const thermal[] = {"--temp", "--temp-file", "--no-thermal"};
    auto sets_thermal = [](const std::string& n) { return std::find(std::begin(thermal), std::end(thermal), n) != std::end(thermal); };
    if (!sets_thermal(name))
        return "";
    for (const Option* o : given)
        if (o->name && name != o->name && sets_thermal(o->name))
            return o->name;
    return "";
}

// Two outputs of a run named by one path: the later would overwrite the
// earlier, or both write into one file.
std::string SharedOutput(const Run& r)
{
    // --shots is left out because it names a folder and not a file.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--png", &r.captures.png}, {"--gif", &r.captures.gif},         {"--vcd", &r.captures.vcd},
        {"--bus-log", &r.captures.bus_log}, {"--record", &r.record},
    };
    // Starting j after i compares each pair once and never an output with itself.
    for (size_t i = 0; i < std::size(outputs); i++)
        for (size_t j = i + 1; j < std::size(outputs); j++) {
            if (outputs[i].second->empty() || outputs[j].second->empty())
                continue;
            std::error_code ignored;
            // Resolves links, "." and ".." even when the file does not exist yet, so "out.png" and
            // "./out.png" count as one file.
            auto file = [&ignored](const std::string& path) {
                return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
            };
            if (file(*outputs[i].second) == file(*outputs[j].second))
                return std::string(outputs[i].first) + " and " + outputs[j].first + " name the same file "
                       + shown(*outputs[j].second) + "; give each its own";
        }
    return "";
}

// The checks that concern more than one option. The page's options are
// ticks and presses only, so the last check is all a page address meets.
std::string Check(const Run& r)
{
    // The first conflict found is the one reported, so the order of the checks decides which
    // message a user sees.
    if (std::string shared = SharedOutput(r); !shared.empty())
        return shared;
    if (r.tour && (r.ticks || !r.presses.empty()))
        return "--tour takes the buttons itself; it does not go with --ticks, --press or --script";
    if (r.live && (r.ticks || r.tour))
        return "--live runs until it is ended; it does not go with --ticks or --tour";
    if (r.ends_itself() && (r.ticks || r.tour || r.live))
        return "--shots steers the run itself; it does not go with --ticks, --tour or --live";
    // The check before has refused --tour together with --shots, so just one of them is set here
    // and the message can name it.
    if ((r.tour || r.ends_itself()) && views::all().empty())
        return std::string(r.tour ? "--tour" : "--shots") + " shows the program's views; this program has none";
    // A press on the last tick itself still counts: with --ticks 10, tick 10 passes and 11 is
    // refused. With --ticks 0 every press is refused, as presses start at tick 1.
    if (r.ticks)
        for (const Press& p : r.presses)
            if (p.tick > *r.ticks)
                return "the press " + std::string(ButtonNames[p.button]) + "@" + std::to_string(p.tick)
                       + " comes after the last tick (" + std::to_string(*r.ticks) + ")";
    return "";
}

// Gives -1 for a character that is no hexadecimal digit, which Decoded() uses as its test.
int Hex(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// A part of a query as URLSearchParams reads it: '+' a space, %XX a byte.
std::string Decoded(const std::string& text)
{
    // The output is not scanned again, so %2B gives a real '+' and not a space: "a%2Cb+c%2B"
    // becomes "a,b c+". A '%' without two hexadecimal digits after it is kept as it stands.
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '+')
            out += ' ';
        else if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        } else
            out += text[i];
    }
    return out;
}

} // namespace

std::span<const Option> options()
{
    return Options;
}

// Makes text from outside fit for one line of a message: control characters are written as
// escapes, so a newline or a terminal sequence in a file name cannot upset the output. Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 names readable.
std::string shown(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the test for
        // control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\t' || c == '\r' || c == '\n') {
            out += c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\n";
        } else if (u < 0x20 || u == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

std::string bad_value(const std::string& name, const std::string& value, const std::string& expected)
{
    return "bad " + shown(name) + " '" + shown(value) + "': expected " + expected;
}

void warning(const std::string& message)
{
    std::fprintf(stderr, "%s: warning: %s\n", program_name().c_str(), message.c_str());
}

// Returns an empty string and sets value on success; on an error it returns the message and leaves
// value alone. Both bounds are included.
std::string integer(const std::string& name, const char* text, int64_t low, int64_t high, int64_t& value, bool dots)
{
    const std::string expected = dots ? std::to_string(low) + ".." + std::to_string(high)
                                      : "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    // strtoll would take leading blanks and a '+'.
    if (!*text || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return bad_value(name, text, expected);
    // strtoll() sets errno on overflow but does not clear it, so an old error would look like a
    // new one.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    // The *end test refuses "12x", and also a lone "-", where strtoll() reads nothing and leaves
    // end at the start.
    if (errno || *end || n < low || n > high)
        return bad_value(name, text, expected);
    value = n;
    return "";
}

std::string time_of_day(const std::string& name, const char* text, int64_t& seconds)
{
    const char* expected = "a time of day as YYYY-MM-DDTHH:MM:SS, e.g. 2026-12-24T18:00:00";
    std::tm fields{};
    int length = 0;
    // %n stores how many characters were read and is not counted among the six fields. Requiring
    // 19 refuses short fields such as 2026-1-2T3:4:5, which sscanf() itself would take.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &length) != 6
        || text[length] != '\0' || length != 19)
        return bad_value(name, text, expected);
    // struct tm counts years from 1900 and months from 0.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // timegm carries days and hours over; a date it changed did not exist.
    const std::tm asked = fields;
    // timegm() corrects the fields in place: 2026-02-30 turns into 2 March, so the month no longer
    // equals the one asked for. A 60th second is carried over and refused in the same way.
    const time_t unix_seconds = timegm(&fields);
    // Year 70 is 1970, so times before the Unix epoch are refused.
    if (fields.tm_year < 70 || fields.tm_year != asked.tm_year || fields.tm_mon != asked.tm_mon
        || fields.tm_mday != asked.tm_mday || fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min
        || fields.tm_sec != asked.tm_sec)
        return bad_value(name, text, expected);
    seconds = static_cast<int64_t>(unix_seconds);
    return "";
}

// Reads one BUTTON@TICK, such as "up@12" or "0@12". It gives no reason for a refusal; the callers
// add their own message.
std::optional<Press> press(const std::string& text)
{
    const size_t at = text.find('@');
    if (at == std::string::npos)
        return std::nullopt;
    const std::string name = text.substr(0, at), tick = text.substr(at + 1);
    const std::optional<int> button = button_named(name);
    // Only digits may follow the '@', so the signs and blanks that strtoll() would take never
    // reach it. A second '@' fails here too.
    if (!button || tick.empty() || tick.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // A number too long for the type comes back as the largest one, so it is left to the upper
    // bound below.
    const int64_t t = std::strtoll(tick.c_str(), nullptr, 10);
    if (t < 1 || t > MaxTicks)
        return std::nullopt;
    return Press{static_cast<uint8_t>(*button), t};
}

// Finds out before the run whether the file could be written, without creating or emptying it. An
// empty result means yes. For a file that exists its own permission decides, otherwise that of its
// folder.
std::string need_writable(const std::string& option, const std::string& path)
{
    struct stat st;
    if (path.empty())
        return "bad " + option + " '': expected a file name";
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return option + " " + shown(path) + ": is a folder";
        if (access(path.c_str(), W_OK) != 0)
            return option + " " + shown(path) + ": " + std::strerror(errno);
        return "";
    }
    const size_t slash = path.rfind('/');
    // "out.txt" gives ".", "/out.txt" gives "/" and "a/out.txt" gives "a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return option + " " + shown(path) + ": no folder " + shown(folder);
    // A new entry in a folder needs the right to search it as well as to write in it.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return option + " " + shown(path) + ": cannot write in " + shown(folder) + ": " + std::strerror(errno);
    return "";
}

namespace {

// The one changeable copy of the name, set up at first use, so it can be asked for before parse()
// has run. Others get it through program_name(), which is const.
std::string& ProgramName()
{
    static std::string name = "tovanel-sim";
    return name;
}

} // namespace

const std::string& program_name()
{
    return ProgramName();
}

// Names the same modes that Check() lets through: without views, --tour and --shots would be
// refused.
std::string virtual_time_runs()
{
    return views::all().empty() ? "--ticks N" : "--ticks N, --tour or --shots DIR";
}

std::string usage()
{
    std::string text = "usage: " + program_name() + " [OPTION]... [-- ARGUMENT...]\n"
                       "Runs the program on a virtual Tovanel board.\n\n";
    // Entries that only the page knows have no name here and are left out of the help.
    for (const Option& o : Options) {
            if (!o.name)
                continue;
            std::string head = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
            std::string help = o.help;
            // A newline at the end would otherwise leave a line of blanks after the option.
            if (!help.empty() && help.back() == '\n')
                help.pop_back();
            // Continuation lines are moved under the first one, to column 24. The search goes on
            // behind the newline just handled, so the inserted blanks do no harm.
            for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
                help.insert(nl + 1, 24, ' ');
            // The column needs at least one blank before the help. "  --ticks N" is padded to 24,
            // while "  --clock YYYY-MM-DDTHH:MM:SS" has 29 characters and puts its help on the
            // next line.
            if (head.size() > 23)
                head += "\n" + std::string(24, ' ');
            else
                head.resize(24, ' ');
            text += head + help + "\n";
        }
    text += "\n"
            "On a terminal the program runs as the live board in real time: Left/Right\n"
            "change the view, Up/Down or + and - the contrast, Space or b the backlight,\n"
            "s saves the glass as a PNG; 1..5 or u p l n d press a button; q or Esc\n"
            "ends. Elsewhere give " + virtual_time_runs() + ".\n"
            "Relative paths are taken from the current folder. The words after -- are\n"
            "the program's own: its main gets them, and none of the above.\n";
    return text;
}

// Applies the options from left to right and stops at the first error, whose message it returns;
// an empty string means success. Run then still holds what was set before the error.
std::string parse(int argc, char** argv, Run& run)
{
    if (argc > 0 && argv[0] && *argv[0]) {
        const std::string first = argv[0];
        // Without a slash rfind() gives npos, and adding 1 wraps to 0, which keeps the whole name.
        // This comes first because messages and the help use it.
        ProgramName() = shown(first.substr(first.rfind('/') + 1));
    }
    std::vector<const Option*> given;
    // --help and --version end the reading, so mistakes after them go unnoticed, but one before
    // them is still reported.
    for (int i = 1; i < argc && !run.help && !run.version; i++) {
        if (std::string(argv[i]) == "--") {
            // The index of the first word for the program itself; it equals argc when nothing
            // follows the "--".
            run.program_arguments = i + 1;
            break;
        }
        const std::string name = std::string(argv[i]) == "-h" ? "--help" : argv[i];
        const Option* o = Find(name, false);
        if (!o)
            return "unknown option '" + shown(name) + "'";
        // Compares addresses in the table, so -h and --help count as the same option.
        if (std::find(given.begin(), given.end(), o) != given.end() && !Repeatable(name))
            return name + " is given twice; give it once";
        given.push_back(o);
        if (const std::string other = OtherThermal(given, name); !other.empty())
            return name + " and " + other + " both set the thermal zone; give one of them";
        const char* value = nullptr;
        if (o->value) {
            if (i + 1 >= argc)
                return name + " needs a value: " + o->value;
            // The next word is taken whatever it looks like, so "--png --gif" asks for a picture
            // named --gif.
            value = argv[++i];
        }
        if (std::string error = o->apply(run, name, value); !error.empty())
            return error;
    }
    // Asking for the help or the version skips the checks across options, so it works beside
    // options that would conflict.
    if (run.help || run.version)
        return "";
    // A record replays for as long as it ran, unless --ticks says otherwise.
    if (!run.ticks && run.script_ticks && !run.live && !run.tour && !run.ends_itself())
        run.ticks = run.script_ticks;
    // Comes after the ticks of a record are filled in, so that its presses are measured against
    // them as well. Modes that refuse --ticks do not get them, or a record could never be replayed
    // with --live.
    return Check(run);
}

// Collects every error instead of stopping at the first. A refused parameter leaves its setting as
// it was, and one given twice is applied twice: "ticks=5&ticks=7" runs 7 ticks.
std::vector<std::string> parse_address(const std::string& query, Run& run)
{
    std::vector<std::string> errors;
    const std::string text = !query.empty() && query[0] == '?' ? query.substr(1) : query;
    for (size_t start = 0; start < text.size();) {
        // The query is split before it is decoded, so a %26 or %3D inside a value does not act as
        // a separator.
        const size_t amp = std::min(text.find('&', start), text.size());
        const std::string part = text.substr(start, amp - start);
        start = amp + 1;
        if (part.empty())
            continue;
        // Without a '=' the whole part is the name and the value is empty.
        const size_t eq = std::min(part.find('='), part.size());
        const std::string name = Decoded(part.substr(0, eq));
        const std::string value = eq < part.size() ? Decoded(part.substr(eq + 1)) : "";
        const Option* o = Find(name, true);
        if (!o)
            errors.push_back("unknown parameter '" + shown(name) + "'");
        else if (std::string error = o->apply(run, name, value.c_str()); !error.empty())
            errors.push_back(error);
    }
    // Runs even after errors above, on whatever was accepted.
    if (std::string error = Check(run); !error.empty())
        errors.push_back(error);
    return errors;
}

} // namespace sim::front
