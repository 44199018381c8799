// --shots: a PNG of each view once it has shown for a while.
#pragma once

#include "sim/front/run/run.h"

#include <cstdint>
#include <string>

namespace sim::front::shots {

// Ticks each view stays: bubbles travel, the graph takes readings.
constexpr int64_t TicksPerView = 40;

// The file of view n in dir, "dir/1-temperature.png".
std::string file(const std::string& dir, int view);
// Creates dir if missing; empty, or why it cannot take the pictures.
std::string prepare(const std::string& dir);
// At tick t's sleep: takes the picture of the view that is due and adds
// the press of "next" in tick t to run. True once the last view is taken.
// An error goes to message.
bool tick(Run& run, const std::string& dir, int scale, int64_t t, std::string& message);

} // namespace sim::front::shots
