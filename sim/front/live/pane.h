// The program's standard output as lines for the live board's pane.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sim::front::live {

class Pane {
public:
    static constexpr size_t KeptLines = 1000;
    // The program's first lines (its banner and the board's revision) stay
    // in view above the newest ones.
    static constexpr size_t PinnedLines = 2;
    // A line is kept to its first characters, more than a terminal's row
    // shows: a program that writes without line feeds does not fill memory.
    static constexpr size_t LineLength = 1024;

    // Bytes as the program wrote them: a line feed ends a line, carriage
    // returns are dropped (the program ends its lines with CR LF), any other
    // control or non-ASCII byte shows as '?'.
    void feed(std::string_view bytes);
    // The newest count lines, the one being written last, each cut to
    // width; the pinned lines first when more than they fit.
    std::vector<std::string> last(size_t count, size_t width) const;

private:
    std::vector<std::string> pinned_;
    std::deque<std::string> lines_;
    std::string open_; // the line being written
};

} // namespace sim::front::live
