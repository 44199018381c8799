#include "sim/front/run/words.h"
#include "sim/front/run/keymap.h"

namespace sim::front {

const ProgramWords& program_words()
{
    static const ProgramWords words = [] {
        ProgramWords w;
        const char* const* table = tovanel_program_words;
        w.name = table[0];
        for (int i = 0; i < ButtonCount; i++)
            w.buttons[static_cast<size_t>(i)] = {table[1 + 2 * i], table[2 + 2 * i]};
        w.contrast = std::string(table[WordCount - 1]) == "contrast";
        return w;
    }();
    return words;
}

std::string button_keys_help()
{
    std::string text;
    for (int i = 0; i < ButtonCount; i++)
        text += (i ? ", " : "") + shown_keys(i, KeyStyle::Words) + " "
                + program_words().buttons[static_cast<size_t>(i)].does;
    return text;
}

std::string keys_line(bool arrows)
{
    std::string line;
    for (int i = 0; i < ButtonCount; i++) {
        const std::string keys = shown_keys(i, arrows ? KeyStyle::Arrows : KeyStyle::Ascii);
        line += keys.substr(0, keys.find('/')) + " " + program_words().buttons[static_cast<size_t>(i)].label + "  ";
    }
    return line + "s save PNG  q quit";
}

std::vector<std::string> wrapped(const std::string& text, int width)
{
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && static_cast<int>(lines.back().size() + 1 + word.size()) > width)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

} // namespace sim::front
