// The faults of a run, counted and reported.
#pragma once

#include "sim/sim.h"

#include <string>

namespace sim::front {

// "tovanel-sim: 3 protocol faults (2 short bytes, 1 unknown command)" and a
// line for the pin misuses; empty when there are none.
std::string fault_report(const Faults& lcd, const PinFaults& pins);
// 3 under --strict when the run had any fault, else 0.
int fault_status(bool strict, const Faults& lcd, const PinFaults& pins);

} // namespace sim::front
