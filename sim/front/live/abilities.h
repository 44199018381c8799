// What the terminal under the live board can show: its control strings
// from terminfo (TERM), its colours, and whether the locale's characters
// are UTF-8. The live board writes nothing but these.
#pragma once

#include <string>

namespace sim::front::live {

enum class Palette { None, Indexed8, Indexed16, Indexed256, TrueColour };

struct Abilities {
    std::string move_format;          // cup; empty: the cursor cannot be placed
    std::string clear;                // the whole screen, cursor to the top left
    std::string clear_to_end;         // el: the rest of the line
    std::string alternate, primary;   // smcup, rmcup; empty: no alternate screen
    std::string hide, show;           // the cursor
    std::string wrap_off, wrap_on;    // automatic margins
    std::string normal;               // sgr0: colours and attributes off
    std::string fg_format, bg_format; // setaf, setab
    Palette palette = Palette::None;
    bool utf8 = false; // box, block and braille characters show

    bool can_move() const { return !move_format.empty(); }
    // The cursor to row, column (1-based).
    std::string move(int row, int column) const;
    // Foreground and background of the palette's indexed colours.
    std::string colours(int fg, int bg) const;
};

// The abilities of the terminal named term (the value of TERM), with the
// colours that NO_COLOR and COLORTERM allow and the characters of the
// locale (LC_ALL, LC_CTYPE, LANG). False with the reason when terminfo has
// no entry for it.
bool abilities_of(const char* term, Abilities& out, std::string& why);

// The palette a terminal of that many colours gets: none under NO_COLOR,
// 24-bit where COLORTERM says so.
Palette palette_of(int colours);

// Whether the locale's character set is UTF-8.
bool utf8_locale();

} // namespace sim::front::live
