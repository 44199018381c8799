// The options of a run, read into a Run from tovanel-sim's command line or
// from the page's address. Each option is a line of one table: its names,
// its value, its help and the check of its value.
#include "sim/front/run/options.h"
#include "sim/front/run/record.h"
#include "sim/front/run/words.h"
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
#include <map>
#include <utility>
#include <vector>

namespace sim::front {
namespace {

// The help's paragraphs are broken to this width.
constexpr int HelpWidth = 76;

// Also the wording for the page's script parameter, since AddPressList hands each of its parts to
// AddPress.
constexpr const char* PressExpected = "BUTTON@TICK, BUTTON 0..4 or up, prev, light, next, down, TICK 1 or more";

// The properties of the rows below.
constexpr bool Repeatable = true, Once = false;
// Both the key of the group and words of a message: Conflict compares it as text and prints it
// after "both set".
constexpr const char* ThermalZone = "the thermal zone";

// Zero is taken too. Ticks count from 1, so with --ticks 0 any press or shot step is then refused
// by Check as coming after the last tick.
std::string SetTicks(Run& r, const std::string& name, const char* v)
{
    int64_t n = 0;
    std::string error = integer(name, v, 0, MaxTicks, n);
    if (error.empty())
        r.ticks = n;
    return error;
}

// A flag of the command line: given, it is set.
template <bool Run::*Set>
std::string Flag(Run& r, const std::string&, const char*)
{
    // The value is not looked at: on the command line parse() hands nullptr to an option whose
    // table row names no value.
    r.*Set = true;
    return "";
}

// A flag of the page's address: 1 or 0.
template <bool Run::*Set>
std::string PageFlag(Run& r, const std::string& name, const char* v)
{
    const std::string s = v;
    if (s != "0" && s != "1")
        return bad_value(name, s, "1 or 0");
    // Unlike Flag this can also clear the member, and parse_address() does not look for repeats,
    // so "paused=1&paused=0" leaves it false.
    r.*Set = s == "1";
    return "";
}

std::string AddPress(Run& r, const std::string& name, const char* v)
{
    const auto p = press(v);
    if (!p)
        return bad_value(name, v, PressExpected);
    r.presses.push_back(*p);
    return "";
}

// The page's presses, as many --press in one parameter.
std::string AddPressList(Run& r, const std::string& name, const char* v)
{
    const std::string list = v;
    // An empty part is skipped, and with no comma left the part ends at the end of the list.
    // "u@3,,d@5" has 8 characters: the parts are 0..2, an empty one at 4 and 5..7; then start
    // becomes 9 and the loop ends. Presses before a malformed one stay in the run.
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            if (std::string error = AddPress(r, name, list.substr(start, comma - start).c_str()); !error.empty())
                return error;
        start = comma + 1;
    }
    return "";
}

std::string ReadScript(Run& r, const std::string& name, const char* v)
{
    // The path is kept besides what is read from it, because SharedOutput must later see whether
    // an output would land on this script.
    r.scripts.push_back(v);
    std::string error;
    return read_script(v, r.presses, error, &r.script_ticks, &r.captures.shot_steps) ? ""
                                                                                    : name + " " + escaped(v) + ": " + error;
}

// Only checks that the file could be written; nothing is opened here, so a script of the same name
// can still be read by a later option.
std::string SetRecord(Run& r, const std::string& name, const char* v)
{
    r.record = v;
    return need_writable(name, v);
}

// Its address matters as well as its result: SharedOutput tells the record from the other outputs
// by comparing an option's output pointer with this function. Without --record the path is empty
// and is passed over there.
const std::string* RecordFile(const Run& r)
{
    return &r.record;
}

std::string SetGlass(Run& r, const std::string& name, const char* v)
{
    const std::string s = v;
    if (s == "half")
        r.cells = Cells::Half;
    else if (s == "braille")
        r.cells = Cells::Braille;
    else
        return bad_value(name, s, "half or braille");
    return "";
}

std::string SetAscii(Run& r, const std::string&, const char*)
{
    r.style = TextStyle::Ascii;
    return "";
}

// The Run stays untouched: this option, like those for the temperature, the clock and the files,
// takes effect at once, while the command line or the address is still being read.
std::string SetRevision(Run&, const std::string& name, const char* v)
{
    int64_t revision = 0;
    std::string error = integer(name, v, 0, 2, revision);
    if (error.empty())
        set_file(CpuinfoPath, cpuinfo_of_revision(static_cast<int>(revision)));
    return error;
}

std::string SetTemperature(Run&, const std::string& name, const char* v)
{
    // Must come before integer(), which would refuse the word. The result is the same as that of
    // --no-thermal.
    if (std::strcmp(v, "none") == 0) {
        set_file(ThermalPath, std::nullopt);
        return "";
    }
    int64_t milli = 0;
    std::string error = integer(name, v, -1000000, 1000000, milli);
    // The file's text is the number and a line end: 48312 becomes "48312\n". A refusal gets the
    // other accepted word appended, so it ends "from -1000000 to 1000000, or none".
    if (error.empty())
        set_file(ThermalPath, std::to_string(milli) + "\n");
    else
        error += ", or none";
    return error;
}

std::string SetTemperatureFile(Run&, const std::string& name, const char* v)
{
    // A file that is not there yet may come; a FIFO, a device, a folder or
    // a large file is no thermal zone.
    std::string text, error;
    // The read is a trial and its text is dropped; only the path is handed on below. The test of
    // errno depends on what the read left there, so no other call may come between the two.
    if (!read_host_file(v, SmallFileLimit, text, error)) {
        if (errno != ENOENT && errno != EACCES)
            return name + " " + escaped(v) + ": " + error;
        warning(name + " " + escaped(v) + ": " + error + "; the thermal zone reads as missing until it can be read");
    }
    redirect_file(ThermalPath, v);
    return "";
}

std::string RemoveThermalZone(Run&, const std::string&, const char*)
{
    set_file(ThermalPath, std::nullopt);
    return "";
}

std::string FailInit(Run&, const std::string&, const char*)
{
    fail_init(true);
    return "";
}

std::string SetClock(Run&, const std::string& name, const char* v)
{
    int64_t seconds = 0;
    std::string error = time_of_day(name, v, seconds);
    if (error.empty())
        set_clock_start(seconds);
    return error;
}

std::string RedirectFile(Run&, const std::string& name, const char* v)
{
    const std::string text = v;
    const size_t equals = text.find('=');
    // The first '=' divides the two, so FILE may contain one and PATH may not:
    // "/proc/loadavg=a=b.txt" serves a=b.txt. The position is tested first, which also makes sure
    // that text[0] is a character of the value; "=b.txt" then fails for want of a leading '/'.
    if (equals == std::string::npos || text[0] != '/' || equals + 1 == text.size())
        return bad_value(name, text, "PATH=FILE with PATH absolute, e.g. /proc/loadavg=load.txt");
    // As --temp-file: a file that is not there yet may come; a FIFO, a
    // device, a folder or a large file is refused.
    const std::string path = text.substr(0, equals), file = text.substr(equals + 1);
    std::string content, error;
    if (!read_host_file(file, SmallFileLimit, content, error)) {
        if (errno != ENOENT && errno != EACCES)
            return name + " " + escaped(file) + ": " + error;
        warning(name + " " + escaped(file) + ": " + error + "; the program finds no " + escaped(path) + " until it can be read");
    }
    redirect_file(path, file);
    return "";
}

std::string SetScale(Run& r, const std::string& name, const char* v)
{
    // The last argument of integer() picks the short wording, "expected 1..16".
    int64_t n = 0;
    std::string error = integer(name, v, MinScale, MaxScale, n, true);
    if (error.empty())
        r.scale = static_cast<int>(n);
    return error;
}

std::string SetStrict(Run& r, const std::string&, const char*)
{
    r.captures.strict = true;
    return "";
}

// The rows are filled by position, so a field may be left out only at the end of a row. Their
// order is the order of the help. A row without a command line name is for the page alone, and its
// help stays empty because HelpOf skips it. Conflict knows an option by the address of its row, so
// callers must pass pointers into this table and not copies.
const Option Options[] = {
    {"--ticks", "ticks", "N", "end with status 0 after N ticks (a sleep of the\nprogram each) and print the glass",
     SetTicks},
    {"--tour", nullptr, nullptr, "walk through the program's views, printing each one", Flag<&Run::tour>, false,
     nullptr, nullptr, true},
    {"--live", nullptr, nullptr, "the live board in the terminal (the default when\nstandard input and output are a terminal)",
     Flag<&Run::live>},
    {"--press", nullptr, "BUTTON@TICK",
     "hold BUTTON during tick TICK (1 = the first tick);\nBUTTON is 0..4 or up, prev, light, next, down; a\n"
     "press after the last tick of --ticks is an error",
     AddPress, Repeatable},
    {nullptr, "script", "BUTTON@TICK,...", "", AddPressList},
    {"--script", nullptr, "FILE", "the presses of FILE, one BUTTON@TICK a line ('#'\nstarts a comment), as --record writes them; without\n"
                                  "--ticks, a record runs for the ticks it states; a\n"
                                  "line shot@TICK PICTURE writes the glass after tick\nTICK as a PNG",
     ReadScript, Repeatable},
    {"--record", nullptr, "FILE", "live board: write every press to FILE, as --script\nreads it", SetRecord, Once, nullptr,
     RecordFile},
    {"--glass", nullptr, "half|braille", "live board: draw the glass with half blocks\n"
                                "(130 x 37 cells) or braille (66 x 21); the default\n"
                                "takes the larger that fits",
     SetGlass},
    {"--ascii", nullptr, nullptr, "print the glass as '#' and '.' instead of half blocks;\n"
                                  "live board: draw it in ASCII",
     SetAscii},
    {"--revision", "revision", "0|1|2", "board revision in /proc/cpuinfo (0: no Revision line)", SetRevision},
    {"--temp", "temp", "MILLIDEGREES", "fixed SoC temperature, e.g. 48312; none: no thermal\nzone file, as --no-thermal",
     SetTemperature, Once, ThermalZone},
    {"--temp-file", nullptr, "PATH", "serve the thermal zone from a host file, read anew\nat every reading",
     SetTemperatureFile, Once, ThermalZone},
    {"--no-thermal", nullptr, nullptr, "no thermal zone file at all", RemoveThermalZone, Once, ThermalZone},
    {"--fail-init", nullptr, nullptr, "make bcm2835_init fail as without GPIO access", FailInit},
    {"--clock", nullptr, "YYYY-MM-DDTHH:MM:SS",
     "the program's time of day at the start, in UTC; it\nmoves with virtual time (default: the same fixed\n"
     "start in every run)",
     SetClock},
    {"--file", nullptr, "PATH=FILE", "the program reads its file PATH (e.g. /proc/loadavg)\nfrom the host's FILE, anew at every open",
     RedirectFile, Repeatable},
    {"--scale", nullptr, "N", "scale the pictures of the captures and of the live\n"
                     "board: each panel pixel N x N picture pixels, N 1..16\n"
                     "(default 4)",
     SetScale},
    {"--strict", nullptr, nullptr, "end with status 3 when the run had protocol faults\n"
                          "or pin misuses (they are counted on stderr anyway)",
     SetStrict},
    {nullptr, "fast", "1|0", "", PageFlag<&Run::fast>},
    {nullptr, "paused", "1|0", "", PageFlag<&Run::paused>},
    {"--help", nullptr, nullptr, "show this help (also -h)", Flag<&Run::help>},
    {"--version", nullptr, nullptr, "show the version", Flag<&Run::version>},
};

// The help above spells these numbers out in a string; changing a constant stops the build here
// until the text is changed with it.
static_assert(MinScale == 1 && MaxScale == 16 && DefaultScale == 4, "the help of --scale");

// A row that has no name on the side asked for is passed over, so "--script" finds the file option
// and "script" on the page finds the list of presses.
const Option* Find(std::span<const Option> table, const std::string& name, bool page)
{
    for (const Option& o : table)
        if (const char* own = page ? o.page : o.name; own && name == own)
            return &o;
    return nullptr;
}

// What is wrong with option o given after the options given before it:
// given twice, or two of one group. Empty when nothing.
std::string Conflict(const std::vector<const Option*>& given, const Option& o)
{
    // For "--temp 48312 --no-thermal" the rows differ but share a group: "--no-thermal and --temp
    // both set the thermal zone; give one of them". The same row twice is caught by the first
    // test, unless it is repeatable. The names are printed unchecked, so o and the rows in given
    // must have a command line name.
    for (const Option* before : given) {
        if (before == &o && !o.repeatable)
            return std::string(o.name) + " is given twice; give it once";
        if (before != &o && o.sets && before->sets && std::strcmp(before->sets, o.sets) == 0)
            return std::string(o.name) + " and " + before->name + " both set " + o.sets + "; give one of them";
    }
    return "";
}

// One spelling for every path to a file, so that "a.png" and "./a.png" compare equal. The weak
// form is needed because an output usually does not exist yet: links are resolved in the part that
// exists and the rest is only tidied. The error codes keep a bad path from throwing.
std::filesystem::path FileNamed(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
}

// "shot@40 menu.png", as the messages name a shot step.
std::string ShotStepNamed(const ShotStep& s)
{
    return shot_word(s.tick) + " " + escaped(s.path);
}

// A file that the run writes, or a script that it reads, by the name the
// messages give it: "--png", "shot@40 menu.png", "--script".
struct NamedFile {
    std::string name;
    std::string path;
};

// The first of files that names the file of one before it: "A and B name
// the same file B's PATH; give each its own". Empty when none does.
std::string FirstShared(const std::vector<NamedFile>& files)
{
    // The map points into files, which must not change meanwhile. A failed emplace leaves the
    // earlier entry in place, and that entry gives the first name of the message.
    std::map<std::filesystem::path, const NamedFile*> seen;
    for (const NamedFile& f : files)
        if (const auto [first, fresh] = seen.emplace(FileNamed(f.path), &f); !fresh)
            return first->second->name + " and " + f.name + " name the same file " + escaped(f.path)
                   + "; give each its own";
    return "";
}

// Two outputs of a run named by one path: the later would overwrite the
// earlier, or both write into one file. An output on a script of the run
// would overwrite the script: only the record may, which writes the presses
// it read there with those made since.
std::string SharedOutput(const Run& r, const OptionGroup& more)
{
    // Two lists, because the record must differ from every other output but may be one of the
    // scripts.
    std::vector<NamedFile> outputs, overwriting; // every output; those but the record
    for (const ShotStep& s : r.captures.shot_steps)
        outputs.push_back({ShotStepNamed(s), s.path});
    overwriting = outputs;
    for (const std::span<const Option> table : {options(), more.options})
        for (const Option& o : table) {
            if (const std::string* path = o.output ? o.output(r) : nullptr; path && !path->empty()) {
                outputs.push_back({o.name, *path});
                // Left out for the record alone, so "--script day.txt --record day.txt" passes,
                // while a step "shot@3 day.txt" in that script is refused.
                if (o.output != RecordFile)
                    overwriting.push_back({o.name, *path});
            }
            for (const std::string& file : o.folder_files ? o.folder_files(r) : std::vector<std::string>{}) {
                outputs.push_back({o.name, file});
                overwriting.push_back({o.name, file});
            }
        }
    // Each script is compared on its own, with a fresh copy of the list: reading one file twice
    // does no harm, so two scripts of the same name must not be reported against each other.
    std::string shared = FirstShared(outputs);
    for (size_t i = 0; shared.empty() && i < r.scripts.size(); i++) {
        std::vector<NamedFile> with_script = overwriting;
        with_script.push_back({"--script", r.scripts[i]});
        shared = FirstShared(with_script);
    }
    return shared;
}

// The checks that concern more than one option. The page's options are
// ticks and presses only, so the last check is all a page address meets.
std::string Check(const Run& r, const OptionGroup& more)
{
    // The first problem found is the only one reported, so the order of the checks decides which
    // message the user sees.
    if (std::string shared = SharedOutput(r, more); !shared.empty())
        return shared;
    // The presses of a script are in the same list as those of --press, which is why the message
    // names both.
    if (r.tour && (r.ticks || !r.presses.empty()))
        return "--tour takes the buttons itself; it does not go with --ticks, --press or --script";
    if (r.live && (r.ticks || r.tour))
        return "--live runs until it is ended; it does not go with --ticks or --tour";
    if (r.ends_itself() && (r.ticks || r.tour || r.live))
        return "--shots steers the run itself; it does not go with --ticks, --tour or --live";
    // The tour comes first in the message too; by now the two cannot both be set, as the check
    // before has refused that.
    if ((r.tour || r.ends_itself()) && views::all().empty())
        return std::string(r.tour ? "--tour" : "--shots") + " shows the program's views; this program has none";
    // A press during the last tick is still good: with 40 ticks, a press at 40 passes and one at
    // 41 is refused. The ticks may also come from a script that states them, since parse() copies
    // those before it calls Check.
    if (r.ticks)
        for (const Press& p : r.presses)
            if (p.tick > *r.ticks)
                return "the press " + std::string(ButtonNames[p.button]) + "@" + std::to_string(p.tick)
                       + " comes after the last tick (" + std::to_string(*r.ticks) + ")";
    if (r.ticks)
        for (const ShotStep& s : r.captures.shot_steps)
            if (s.tick > *r.ticks)
                return "the shot step " + ShotStepNamed(s)
                       + " comes after the last tick (" + std::to_string(*r.ticks) + ")";
    return "";
}

// -1 marks a character that is no hex digit; 0 is a good result, so callers must test for >= 0.
int Hex(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// A part of a query as URLSearchParams reads it: '+' a space, %XX a byte.
std::string Decoded(const std::string& text)
{
    std::string out;
    // One pass, and what is decoded is not looked at again: "%2B" gives 2 * 16 + 11 = 43, a '+',
    // which does not turn into a space. An escape that is cut short or has other characters, "%4"
    // at the end or "%zz", stays as it is.
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '+')
            out += ' ';
        else if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
            i += 2;
        } else
            out += text[i];
    }
    return out;
}

} // namespace

// The table lives as long as the program, so the span and pointers to its rows may be kept.
std::span<const Option> options()
{
    return Options;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 text are negative and would pass for control
        // bytes below 0x20; as unsigned they are 0x80 or more and are copied unchanged.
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

// Name and value are escaped because they can hold the user's text; expected is put in as it is
// and must be the program's own words on one line.
std::string bad_value(const std::string& name, const std::string& value, const std::string& expected)
{
    return "bad " + escaped(name) + " '" + escaped(value) + "': expected " + expected;
}

void warning(const std::string& message)
{
    std::fprintf(stderr, "%s: warning: %s\n", program_name().c_str(), message.c_str());
}

// Leaves value alone unless the text is good, so a caller's default survives a refusal.
std::string integer(const std::string& name, const char* text, int64_t low, int64_t high, int64_t& value, bool dots)
{
    const std::string expected = dots ? std::to_string(low) + ".." + std::to_string(high)
                                      : "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    // strtoll would take leading blanks and a '+'.
    if (!*text || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return bad_value(name, text, expected);
    // strtoll reports a number out of range only through errno and never clears it, so an older
    // error would otherwise refuse a good number. The test of *end refuses what follows the
    // digits, as in "12x", and a lone "-", where nothing is converted and end stays at the start.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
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
    // %n does not count among the six fields and is stored only when all of them matched, so the
    // count must be tested before length is used as an index. The length of 19 refuses fields
    // without their leading zeros, such as 2026-1-4T8:00:00.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &length) != 6
        || text[length] != '\0' || length != 19)
        return bad_value(name, text, expected);
    // A tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // timegm carries days and hours over; a date it changed did not exist.
    const std::tm asked = fields;
    const time_t unix_seconds = timegm(&fields);
    // February 30 of 2026 comes back from timegm as March 2, so the month differs and the value is
    // refused; a second of 60 is carried into the next minute and refused likewise. A year below
    // 70 lies before 1970.
    if (fields.tm_year < 70 || fields.tm_year != asked.tm_year || fields.tm_mon != asked.tm_mon
        || fields.tm_mday != asked.tm_mday || fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min
        || fields.tm_sec != asked.tm_sec)
        return bad_value(name, text, expected);
    seconds = static_cast<int64_t>(unix_seconds);
    return "";
}

std::optional<Press> press(const std::string& text)
{
    // Split at the first '@'; in "d@5@6" the tick is then "5@6", which tick_number refuses for its
    // second '@'.
    const size_t at = text.find('@');
    if (at == std::string::npos)
        return std::nullopt;
    const std::string name = text.substr(0, at), tick = text.substr(at + 1);
    const std::optional<int> button = button_named(name);
    const std::optional<int64_t> t = tick_number(tick);
    if (!button || !t)
        return std::nullopt;
    return Press{static_cast<uint8_t>(*button), *t};
}

std::optional<int64_t> tick_number(const std::string& text)
{
    // strtoll takes a number too large as LLONG_MAX, beyond MaxTicks.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Only digits get this far, so there is no sign, blank or remainder to look for, and leading
    // zeros do no harm: "007" is tick 7. Zero is refused below because the first tick is 1.
    const int64_t t = std::strtoll(text.c_str(), nullptr, 10);
    if (t < 1 || t > MaxTicks)
        return std::nullopt;
    return t;
}

// Returns the message for the first obstacle. It is a check in advance only: the file or its
// folder can still change before the run writes.
std::string need_writable(const std::string& option, const std::string& path)
{
    struct stat st;
    if (path.empty())
        return "bad " + option + " '': expected a file name";
    // For a file that exists its own permission decides, and the folder is not looked at; the
    // lines after this block are for a file yet to be created.
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return option + " " + escaped(path) + ": is a folder";
        if (access(path.c_str(), W_OK) != 0)
            return option + " " + escaped(path) + ": " + std::strerror(errno);
        return "";
    }
    const size_t slash = path.rfind('/');
    // "a.png" gives ".", "/a.png" gives "/" and "out/a.png" gives "out". The slash at position 0
    // needs its own case, as the text before it is empty.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return option + " " + escaped(path) + ": no folder " + escaped(folder);
    // To create a file in a folder takes the right to write in it and to pass through it, hence
    // both bits.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return option + " " + escaped(path) + ": cannot write in " + escaped(folder) + ": " + std::strerror(errno);
    return "";
}

namespace {

// A static inside a function is built at its first use, so the name is there even for code that
// runs before main. Only parse() changes it.
std::string& ProgramName()
{
    static std::string name = "tovanel-sim";
    return name;
}

} // namespace

// The reference stays good, and shows the new name once parse() has read the command line; a copy
// taken earlier would keep the default.
const std::string& program_name()
{
    return ProgramName();
}

std::string virtual_time_runs()
{
    return views::all().empty() ? "--ticks N" : "--ticks N, --tour or --shots DIR";
}

namespace {

// The help's lines of an option: its name and value, its help beside them.
std::string HelpOf(const Option& o)
{
    // The help begins in column 24. "  --ticks N" has 11 characters and is padded; "  --clock
    // YYYY-MM-DDTHH:MM:SS" has 29 and gets a line of its own, with the help below it. Up to 23
    // fit, which leaves at least one blank between.
    std::string head = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    std::string help = o.help;
    if (!help.empty() && help.back() == '\n')
        help.pop_back();
    // Each continuation line is moved to the same column. The search goes on behind the line end
    // just handled, or it would find that one again forever.
    for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
        help.insert(nl + 1, 24, ' ');
    if (head.size() > 23)
        head += "\n" + std::string(24, ' ');
    else
        head.resize(24, ' ');
    return head + help + "\n";
}

// The test of the name also guards the call: the HelpOf of one option builds its text from the
// name and cannot take nullptr.
std::string HelpOf(std::span<const Option> table)
{
    std::string text;
    for (const Option& o : table)
        if (o.name && !(o.views && views::all().empty()))
            text += HelpOf(o);
    return text;
}

} // namespace

// The text holds the program's name, so parse() should have run before; it sets the name ahead of
// any option, and so --help shows it too.
std::string usage(const OptionGroup& more)
{
    std::string text = "usage: " + program_name() + " [OPTION]... [-- ARGUMENT...]\n"
                       "Runs " + program_words().name + " on a virtual Tovanel board.\n\n"
                       + HelpOf(options());
    if (!more.options.empty())
        text += std::string("\n") + more.heading + ":\n" + HelpOf(more.options);
    text += "\n";
    for (const std::string& line :
         wrapped("On a terminal the program runs as the live board in real time: " + button_keys_help()
                     + "; s saves the glass as a PNG; 1..5 or u p l n d press a button; q or Esc ends. "
                       "Elsewhere give " + virtual_time_runs() + ".",
                 HelpWidth))
        text += line + "\n";
    text += "Relative paths are taken from the current folder. The words after -- are\n"
            "the program's own: its main gets them, and none of the above.\n";
    return text;
}

std::string parse(int argc, char** argv, Run& run, const OptionGroup& more)
{
    if (argc > 0 && argv[0] && *argv[0]) {
        const std::string first = argv[0];
        // With no slash rfind gives npos, and npos + 1 is 0, so the whole word is taken;
        // "/usr/bin/clock-sim" gives "clock-sim". An empty or absent first word leaves the
        // default.
        ProgramName() = escaped(first.substr(first.rfind('/') + 1));
    }
    std::vector<const Option*> given;
    for (int i = 1; i < argc && !run.help && !run.version; i++) {
        if (std::string(argv[i]) == "--") {
            // The index of the first word after "--", which equals argc when nothing follows. A
            // "--" that stands where an option expects its value never gets here, since the value
            // is consumed together with its option.
            run.program_arguments = i + 1;
            break;
        }
        const std::string name = std::string(argv[i]) == "-h" ? "--help" : argv[i];
        // The options of every run are searched first, so a group's option of the same name would
        // never be found.
        const Option* o = Find(options(), name, false);
        if (!o)
            o = Find(more.options, name, false);
        if (!o)
            return "unknown option '" + escaped(name) + "'";
        // Asked before the option is applied, as applying may already change the served files or
        // the clock; the option is added to given only afterwards, or it would be in conflict with
        // itself.
        if (std::string conflict = Conflict(given, *o); !conflict.empty())
            return conflict;
        given.push_back(o);
        const char* value = nullptr;
        if (o->value) {
            if (i + 1 >= argc)
                return name + " needs a value: " + o->value;
            // Moves on to the next word, whatever it looks like: in "--record --live" the file is
            // named "--live".
            value = argv[++i];
        }
        if (std::string error = o->apply(run, name, value); !error.empty())
            return error;
    }
    // With --help or --version the checks between options are skipped, so either works beside
    // options that do not go together. An option before it that is wrong by itself has still been
    // reported.
    if (run.help || run.version)
        return "";
    // A record replays for as long as it ran, unless --ticks says otherwise.
    if (!run.ticks && run.script_ticks && !run.live && !run.tour && !run.ends_itself())
        run.ticks = run.script_ticks;
    // Has to follow the copying of the script's ticks, so that presses and shot steps are measured
    // against the length the run will really have.
    return Check(run, more);
}

std::vector<std::string> parse_address(const std::string& query, Run& run)
{
    std::vector<std::string> errors;
    const std::string text = !query.empty() && query[0] == '?' ? query.substr(1) : query;
    for (size_t start = 0; start < text.size();) {
        // Without a further '&' the part runs to the end of the text; start then becomes size + 1
        // and the loop ends.
        const size_t amp = std::min(text.find('&', start), text.size());
        const std::string part = text.substr(start, amp - start);
        start = amp + 1;
        if (part.empty())
            continue;
        // Split before decoding, so an escaped '&' or '=' stays part of the value:
        // "script=u@3%2Cd@5" hands "u@3,d@5" to AddPressList. A part without '=' is a name with an
        // empty value; the option gets "" and never nullptr, which the page's functions could not
        // take.
        const size_t eq = std::min(part.find('='), part.size());
        const std::string name = Decoded(part.substr(0, eq));
        const std::string value = eq < part.size() ? Decoded(part.substr(eq + 1)) : "";
        const Option* o = Find(options(), name, true);
        if (!o)
            errors.push_back("unknown parameter '" + escaped(name) + "'");
        else if (std::string error = o->apply(run, name, value.c_str()); !error.empty())
            errors.push_back(error);
    }
    // Runs even after errors, on the parameters that were taken, so its message can come in
    // addition to theirs. The empty group adds no outputs to compare.
    if (std::string error = Check(run, {}); !error.empty())
        errors.push_back(error);
    return errors;
}

} // namespace sim::front
