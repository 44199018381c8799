// The wire as a logic analyser and a protocol decoder would show it: a VCD
// of the board's eleven lines and a log of the bytes the controller took;
// and the faults of a run counted.
#pragma once

#include "sim/sim.h"

#include <cstdint>
#include <string>

namespace sim::front {

// --- the VCD -----------------------------------------------------------

// The VCD's time model: one step per call of the seven bcm2835 functions,
// sleeps included but not their length. The step is given a nominal length
// so that viewers show a plausible time axis.
constexpr const char* VcdTimescale = "1 us";

// Starts a dump into path (created at once); false with errno set when it
// cannot be written. From then on every pin call is dumped.
bool vcd_open(const std::string& path);
// Writes what is buffered and closes the file; false with errno set on a
// write error.
bool vcd_close();

// --- the bus log -------------------------------------------------------

// Starts a log into path (created at once); false with errno set when it
// cannot be written. From then on every byte the controller takes is a line,
// named as the controller decoded it: "command 0xB3 page 3", "command 0x81
// electronic volume, value follows", "data 0x00".
bool bus_log_open(const std::string& path);
// Closes the log; false with errno set on a write error.
bool bus_log_close();

// --- faults ------------------------------------------------------------

// "tovanel-sim: 3 protocol faults (2 short bytes, 1 unknown command)" and a
// line for the pin misuses; empty when there are none.
std::string fault_report(const Faults& lcd, const PinFaults& pins);
// 3 under --strict when the run had any fault, else 0.
int fault_status(bool strict, const Faults& lcd, const PinFaults& pins);

} // namespace sim::front
