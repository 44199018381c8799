#include "sim/front/run/record.h"
#include "sim/front/run/options.h"
#include "sim/sim.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace sim::front {

std::string press_line(const Press& p)
{
    return std::string(sim::ButtonNames[p.button]) + "@" + std::to_string(p.tick);
}

namespace {

// A script is text: printable ASCII, tabs and line ends.
bool TextByte(unsigned char c)
{
    // No '\n' here: getline has already taken it off. '\r' passes so that scripts with CRLF line
    // ends are read.
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r';
}

// A line's word in an error: a line of a script may be long, and its tabs
// and carriage returns are shown, not written to the terminal.
std::string Quoted(const std::string& word)
{
    constexpr size_t Shown = 40;
    return "'" + escaped(word.substr(0, Shown)) + (word.size() > Shown ? "...'" : "'");
}

} // namespace

namespace {

// The recorder's closing line: "# ended after N ticks: ...".
constexpr const char* EndedAfter = "# ended after ";

std::optional<int64_t> EndedAt(const std::string& line)
{
    if (line.rfind(EndedAfter, 0) != 0)
        return std::nullopt;
    const std::string rest = line.substr(std::strlen(EndedAfter));
    const size_t digits = rest.find_first_not_of("0123456789");
    // MaxTicks, 2^40 = 1099511627776, has 13 digits, so longer numbers are refused before stoll
    // could overflow.
    if (digits == 0 || digits == std::string::npos || rest.compare(digits, 6, " ticks") != 0 || digits > 13)
        return std::nullopt;
    const int64_t ticks = std::stoll(rest.substr(0, digits));
    return ticks <= MaxTicks ? std::optional(ticks) : std::nullopt;
}

constexpr const char* ShotWord = "shot@";

// A line that starts with ShotWord as its step, "shot@TICK FILE"; nullopt
// when it is not one.
std::optional<ShotStep> Shot(const std::string& word)
{
    const size_t blank = word.find_first_of(" \t");
    const size_t file = word.find_first_not_of(" \t", blank);
    if (file == std::string::npos)
        return std::nullopt;
    const size_t from = std::strlen(ShotWord);
    const auto tick = tick_number(word.substr(from, blank - from));
    if (!tick)
        return std::nullopt;
    return ShotStep{*tick, word.substr(file)};
}

} // namespace

std::string shot_word(int64_t tick)
{
    return ShotWord + std::to_string(tick);
}

bool parse_script(const std::string& text, std::vector<Press>& presses, std::string& error,
                  std::optional<int64_t>* ticks, std::vector<ShotStep>* shots)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        for (size_t i = 0; i < line.size(); i++)
            if (!TextByte(static_cast<unsigned char>(line[i]))) {
                char byte[8];
                std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[i]));
                error = "line " + std::to_string(number) + ", column " + std::to_string(i + 1) + ": byte " + byte
                        + " is not text";
                return false;
            }
        if (const auto ended = EndedAt(line); ended && ticks)
            *ticks = ended;
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const std::string word = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        if (shots && word.rfind(ShotWord, 0) == 0) {
            const auto shot = Shot(word);
            if (!shot) {
                error = "line " + std::to_string(number) + ": " + Quoted(word) + " is not shot@TICK FILE";
                return false;
            }
            shots->push_back(*shot);
            continue;
        }
        const auto p = press(word);
        if (!p) {
            error = "line " + std::to_string(number) + ": " + Quoted(word) + " is not BUTTON@TICK";
            return false;
        }
        presses.push_back(*p);
    }
    return true;
}

bool read_script(const std::string& path, std::vector<Press>& presses, std::string& error,
                 std::optional<int64_t>* ticks, std::vector<ShotStep>* shots)
{
    // A FIFO, a device or a folder is refused at once: the run would wait
    // for it, or take a folder for an empty script.
    std::string text;
    return read_host_file(path, ScriptLimit, text, error) && parse_script(text, presses, error, ticks, shots);
}

bool Recorder::open(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w");
    path_ = path;
    identity_ = FileIdentity(path);
    if (file_)
        std::fputs("# tovanel-sim --record: one press a line, BUTTON@TICK\n", file_);
    return file_ != nullptr;
}

void Recorder::add(const Press& p)
{
    if (!file_)
        return;
    errno = 0;
    // A failure that leaves errno at 0 is stored as EIO, since 0 in failed_ means that nothing
    // failed.
    if ((std::fprintf(file_, "%s\n", press_line(p).c_str()) < 0 || std::fflush(file_) != 0) && !failed_)
        failed_ = errno ? errno : EIO;
}

std::string Recorder::close(int64_t ticks)
{
    if (!file_)
        return "";
    errno = 0;
    std::fprintf(file_, "%s%lld ticks: replay with --script FILE\n", EndedAfter, static_cast<long long>(ticks));
    if (std::fflush(file_) != 0 && !failed_)
        failed_ = errno ? errno : EIO;
    if (std::fclose(file_) != 0 && !failed_)
        failed_ = errno ? errno : EIO;
    file_ = nullptr;
    if (failed_)
        return std::strerror(failed_);
    return identity_.still_at(path_) ? "" : NoLongerThere;
}

Recorder::~Recorder()
{
    if (file_)
        std::fclose(file_);
}

} // namespace sim::front
