// --shots: a PNG of each view once it has shown for a while.
#pragma once

#include "sim/front/captures/table.h"
#include "sim/front/run/run.h"

#include <cstdint>
#include <string>

namespace sim::front::capture::shots {

// Ticks each view stays: bubbles travel, the graph takes readings.
constexpr int64_t TicksPerView = 40;

// The file of view n in dir, "dir/1-temperature.png".
std::string file(const std::string& dir, int view);
// Makes the folder if it is missing; why it cannot take the pictures, or
// empty.
std::string open(const Output& output);
// At tick t's sleep: takes the picture of the view that is due and adds
// the press of "next" in tick t to run. True once the last view is taken,
// or a picture could not be written.
bool tick(Run& run, const Output& output, int64_t t, uint32_t ms);
// The error of a picture that could not be written, or empty.
std::string finish(const Output& output);

} // namespace sim::front::capture::shots
