// Inside the virtual board: how the pin model, the controller and the files
// reach one another. Not for tests; they use sim.h.
#pragma once

#include <cstdint>

namespace sim::wiring {

// The lines from the Pi to the LCD controller.
constexpr uint8_t LineA0 = 7;
constexpr uint8_t LineSelect = 8;
constexpr uint8_t LineData = 10;
constexpr uint8_t LineClock = 11;
constexpr uint8_t LineReset = 25;
constexpr uint8_t LineBacklight = 18;

// A level change on one of the controller's lines. Called only on a change,
// never for a write that leaves the line as it was.
void controller_line(uint8_t gpio, bool level);

// Every line of the controller sits high until the Pi drives it (the board
// pulls the active-low select and reset lines up).
void controller_power_on();
void files_power_on();

} // namespace sim::wiring
