// What the front ends call the program and its five buttons: the words of
// the help, the live board's keys line, the page's title, labels, status
// and announcements. They come from the program's tovanel_add_program call
// (TITLE, BUTTONS, CONTRAST), which writes them into a table linked into
// its twin and its page: the demo's speak of its contrast, views and
// backlight; a program that gives none is called by its target's name and
// its buttons by the board's names (up, prev, light, next, down).
#pragma once

#include "sim/sim.h"

#include <array>
#include <string>
#include <vector>

namespace sim::front {

struct ButtonWords {
    std::string label; // on the page's button: "contrast +", "next"
    std::string does;  // in the help: "contrast up", "next view"
};

struct ProgramWords {
    std::string name; // "Tovanel board demo", "clock"
    std::array<ButtonWords, ButtonCount> buttons;
    bool contrast = false; // the status line and the page tell the contrast
};

const ProgramWords& program_words();

// The live keys as the help tells them, one clause a button: "Up or + contrast
// up, Left previous view, ...".
std::string button_keys_help();
// The live board's keys line: "\u2191 contrast +  \u2190 previous  ...  s save
// PNG  q quit", with the arrows as ^ < > v in ASCII instead.
std::string keys_line(bool arrows);

// Text in lines of at most width characters, broken between words.
std::vector<std::string> wrapped(const std::string& text, int width);

// The table that tovanel_add_program writes, in this order: the name, then
// each button's label and what it does, then "contrast" or "". A C array of
// strings, so that the file it writes needs no header of the kit.
constexpr int WordCount = 2 + 2 * ButtonCount;
extern "C" const char* const tovanel_program_words[WordCount];

} // namespace sim::front
