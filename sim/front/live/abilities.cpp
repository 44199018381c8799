// The terminal's abilities through ncurses' terminfo functions. term.h
// defines a macro for every capability's name, so nothing here is named
// after one.
#include "sim/front/live/abilities.h"

#include <langinfo.h>
#include <term.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace sim::front::live {
namespace {

// A capability's string without its padding ("$<5>"), which only a
// terminal on a slow serial line needs; empty when the entry lacks it.
std::string Unpadded(const char* text)
{
    std::string out;
    for (const char* c = text; *c; c++) {
        if (c[0] == '$' && c[1] == '<') {
            const char* end = std::strchr(c, '>');
            if (end) {
                c = end;
                continue;
            }
        }
        out += *c;
    }
    return out;
}

std::string Capability(const char* name)
{
    char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1))
        return "";
    return Unpadded(text);
}

// The control strings the board uses, by their terminfo names.
constexpr std::pair<const char*, std::string Abilities::*> Strings[] = {
    {"cup", &Abilities::move_format}, {"clear", &Abilities::clear},   {"el", &Abilities::clear_to_end},
    {"smcup", &Abilities::alternate}, {"rmcup", &Abilities::primary}, {"civis", &Abilities::hide},
    {"cnorm", &Abilities::show},      {"rmam", &Abilities::wrap_off}, {"smam", &Abilities::wrap_on},
    {"sgr0", &Abilities::normal},     {"setaf", &Abilities::fg_format}, {"setab", &Abilities::bg_format},
};

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Formatted(const std::string& format, int first, int second = 0)
{
    if (format.empty())
        return "";
    const char* text = tiparm(format.c_str(), first, second);
    return text ? text : "";
}

} // namespace

std::string Abilities::move(int row, int column) const
{
    return Formatted(move_format, row - 1, column - 1);
}

std::string Abilities::colours(int fg, int bg) const
{
    return Formatted(fg_format, fg) + Formatted(bg_format, bg);
}

Palette palette_of(int colours)
{
    if (!Env("NO_COLOR").empty() || colours < 8)
        return Palette::None;
    if (Env("COLORTERM") == "truecolor" || Env("COLORTERM") == "24bit")
        return Palette::TrueColour;
    if (colours >= 256)
        return Palette::Indexed256;
    return colours >= 16 ? Palette::Indexed16 : Palette::Indexed8;
}

bool utf8_locale()
{
    // The program's own output keeps the C locale: the setting is put back.
    const char* before = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = before ? before : "C";
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

bool abilities_of(const char* term, Abilities& out, std::string& why)
{
    out = Abilities{};
    if (!term || !*term) {
        why = "TERM is not set";
        return false;
    }
    int error = 0;
    // No output descriptor: nothing is written, the size is not asked.
    if (setupterm(term, -1, &error) != 0) {
        why = "TERM=" + std::string(term) + " has no terminfo entry";
        return false;
    }
    for (const auto& [name, field] : Strings)
        out.*field = Capability(name);
    const int colours = tigetnum("colors");
    out.palette = out.fg_format.empty() || out.bg_format.empty() ? Palette::None : palette_of(colours);
    out.utf8 = utf8_locale();
    if (out.alternate.empty() || out.primary.empty())
        out.alternate = out.primary = "";
    // Everything is copied out: the entry is freed (setupterm would keep
    // one a call), and tiparm needs none.
    del_curterm(cur_term);
    return true;
}

} // namespace sim::front::live
