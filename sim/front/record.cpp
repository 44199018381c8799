/*
 * Turns button presses into lines of text and back, so that a run can be recorded and replayed.
 * Recorder writes a line through press_line() for each press it is given, and read_script() loads
 * a whole file for parse_script(). The Recorder's own remarks start with '#', which the parser
 * cuts off, so a record is itself a valid script. open() must succeed before add() or close() has
 * an effect.
 */
#include "sim/front/record.h"
#include "sim/front/options.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sim::front {

std::string press_line(const Press& p)
{
    return std::string(ButtonNames[p.button]) + "@" + std::to_string(p.tick);
}

// Presses are appended, and those read before a bad line stay in the list when this returns false.
bool parse_script(const std::string& text, std::vector<Press>& presses, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        // Without a '#', find() gives npos and substr() keeps the whole line.
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const std::string word = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        const auto p = press(word);
        if (!p) {
            error = "line " + std::to_string(number) + ": '" + word + "' is not BUTTON@TICK";
            return false;
        }
        presses.push_back(*p);
    }
    return true;
}

bool read_script(const std::string& path, std::vector<Press>& presses, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse_script(text.str(), presses, error);
}

bool Recorder::open(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w");
    if (file_)
        std::fputs("# tovanel-sim --record: one press a line, BUTTON@TICK\n", file_);
    return file_ != nullptr;
}

void Recorder::add(const Press& p)
{
    if (!file_)
        return;
    std::fprintf(file_, "%s\n", press_line(p).c_str());
    // Flushed at each press, so that a run that dies still leaves its presses in the file.
    std::fflush(file_);
}

void Recorder::close(int64_t ticks)
{
    if (!file_)
        return;
    std::fprintf(file_, "# ended after %lld ticks: replay with --script FILE --ticks %lld\n",
                 static_cast<long long>(ticks), static_cast<long long>(ticks));
    std::fclose(file_);
    file_ = nullptr;
}

// Closes the file without the line about the ticks, which only close() can write.
Recorder::~Recorder()
{
    if (file_)
        std::fclose(file_);
}

} // namespace sim::front
