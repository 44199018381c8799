#include "sim/front/run/record.h"
#include "sim/front/run/options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace sim::front {

std::string press_line(const Press& p)
{
    return std::string(ButtonNames[p.button]) + "@" + std::to_string(p.tick);
}

bool parse_script(const std::string& text, std::vector<Press>& presses, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // A folder opens, and only its read fails: that is no empty script.
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    const int read_error = !std::ferror(file) ? 0 : errno ? errno : EIO;
    std::fclose(file);
    if (read_error) {
        error = std::strerror(read_error);
        return false;
    }
    return parse_script(text, presses, error);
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

Recorder::~Recorder()
{
    if (file_)
        std::fclose(file_);
}

} // namespace sim::front
