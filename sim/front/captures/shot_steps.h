// A script's shot steps ("shot@40 menu.png"): the glass as a PNG after the
// step's tick, as --ticks TICK --png FILE would leave it. A row of the
// captures' table without an option of its own: --script gives the steps.
#pragma once

#include "sim/front/captures/table.h"
#include "sim/front/run/run.h"

#include <cstdint>
#include <string>

namespace sim::front::capture::shot_steps {

// Whether the run has any.
bool asked(const CaptureFiles& files);
// Before the run: each picture can be written (nothing is created). Empty,
// or why the first cannot.
std::string open(const Output& output);
// At the start of tick t's sleep: the pictures of the steps of tick t - 1.
bool tick(Run& run, const Output& output, int64_t t, uint32_t ms);
// The error of the first picture that could not be written, or empty.
std::string finish(const Output& output);

} // namespace sim::front::capture::shot_steps
