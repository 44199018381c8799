/*
 * Turns a byte stream into display lines: bytes gather in an open line until a line feed files it,
 * and the reader rebuilds the newest rows from the filed lines plus the open one.
 */
#include "sim/front/live/pane.h"

namespace sim::front::live {

void Pane::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n') {
            if (pinned_.size() < PinnedLines)
                pinned_.push_back(open_);
            lines_.push_back(std::move(open_));
            // A moved-from string has no promised content, so it is emptied before reuse.
            open_.clear();
            if (lines_.size() > KeptLines)
                lines_.pop_front();
        } else if (c != '\r' && open_.size() < LineLength) {
            open_ += u >= 0x20 && u < 0x7f ? c : '?';
        }
    }
}

std::vector<std::string> Pane::last(size_t count, size_t width) const
{
    std::vector<std::string> out;
    const size_t total = lines_.size() + (open_.empty() ? 0 : 1);
    size_t from = total > count ? total - count : 0;
    if (from > 0 && count > PinnedLines) { // the pinned lines have scrolled away
        for (const std::string& line : pinned_)
            out.push_back(line.substr(0, width));
        from = total - (count - pinned_.size());
    }
    for (size_t i = from; i < total; i++)
        out.push_back((i < lines_.size() ? lines_[i] : open_).substr(0, width));
    return out;
}

} // namespace sim::front::live
