// The program's views and words (sim/front/run/words.h), the board's keys,
// the panel's size.
#pragma once

#include <string>

namespace web {

// The names the page shows and takes, from where the front ends keep them:
// {"views": [{"name": "logo", "file": "logo"}, ...], "name": "Tovanel board demo",
//  "contrast": true, "buttons": [{"label": "contrast +", "does": "contrast up",
//  "keys": "Up or +"}, ...], "keys": [{"key": "u", "action": "button", "button": 0}, ...],
//  "panel": {"width": 140, "height": 76, "columns": 128, "rows": 64}}
// (width and height: panel pixels, margin included, which the page takes
// from here rather than keep a copy; columns and rows: the glass's)
std::string names_json();

} // namespace web
