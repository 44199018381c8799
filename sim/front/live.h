// tovanel-sim in real time: the glass redrawn in the terminal every tick and
// the keyboard as the board's buttons.
#pragma once

#include "sim/front/frontend.h"

#include <cstdint>

namespace sim::front::live {

// Once per tick: draws the glass, waits out the tick's sleep of ms in real
// time and returns the button (0..4) whose key came in meanwhile, or -1.
// The key q ends the program with status 0.
int tick(uint32_t ms, TextStyle style);

} // namespace sim::front::live
