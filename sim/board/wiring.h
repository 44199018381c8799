// Inside the virtual board: how the pin model, the controller and the files
// reach one another. Not for tests; they use sim.h.
#pragma once

#include "sim/sim.h"

#include <cstdint>

namespace sim::wiring {

// The lines are sim.h's (LineA0, LineSelect, ...).

// A level change of the controller's select, A0 or reset line. Called only
// on a change, never for a write that leaves the line as it was.
void controller_line(uint8_t gpio, bool level);
// A rising edge of the controller's clock line, with the data line's level
// at that moment. The data line's changes and the clock's falling edges
// are not reported: nothing in the chip happens at them.
void clock_rise(bool data);

// Every line of the controller sits high until the Pi drives it (the board
// pulls the active-low select and reset lines up).
void controller_power_on();
void files_power_on();
void clock_power_on();

} // namespace sim::wiring
