// The program's views and words (sim/front/run/words.h), the board's keys.
#pragma once

#include <string>

namespace web {

// The names the page shows and takes, from where the front ends keep them:
// {"views": [{"name": "logo", "file": "logo"}, ...], "name": "Tovanel board demo",
//  "contrast": true, "buttons": [{"label": "contrast +", "does": "contrast up",
//  "keys": "Up or +"}, ...], "keys": [{"key": "u", "action": "button", "button": 0}, ...]}
std::string names_json();

} // namespace web
