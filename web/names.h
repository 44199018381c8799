// The names the page shows and takes, from where the front ends keep them:
// the program's views, the board's buttons, the keys.
#pragma once

#include <string>

namespace web {

// {"views": [{"name": "logo", "file": "logo"}, ...], "buttons": ["up", ...],
//  "keys": [{"key": "u", "action": "button", "button": 0}, ...]}
std::string names_json();

} // namespace web
