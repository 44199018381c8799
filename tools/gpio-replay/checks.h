// What a played log shows, each check a line or more on standard output
// ("   " what holds, "!! " what does not) and false when it fails.
#pragma once

#include "tools/gpio-replay/layout.h"
#include "tools/gpio-replay/play.h"

namespace replay {

// The set-up that the registers hold: the board's outputs, its buttons as
// pulled-up inputs, no other pin's set-up and no register of another pin
// touched.
bool check_start(const Layout& layout);
// The backlight on, then switched once by each of switches presses.
bool check_light(const Played& played, int switches);
// The board left dark: display off, all pixels on, backlight off.
bool check_dark();
// Every store of a tick a pin write of one pin, every load the level
// register; prints what a tick costs, for bench/pi-cost.
bool check_cost(const Played& played, const Layout& layout);

} // namespace replay
