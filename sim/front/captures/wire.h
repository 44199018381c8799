// The wire as a logic analyser and a protocol decoder would show it: a VCD
// of the board's eleven lines and a log of the bytes the controller took;
// and the faults of a run counted.
#pragma once

#include "sim/front/captures/table.h"
#include "sim/sim.h"

#include <cstdint>
#include <string>

namespace sim::front {

// --- the VCD -----------------------------------------------------------

// The VCD's time model: one step per call of the seven bcm2835 functions,
// sleeps included but not their length. The step is given a nominal length
// so that viewers show a plausible time axis.
constexpr const char* VcdTimescale = "1 us";

namespace capture {

// Starts a dump into the output's file (created at once). From then on
// every pin call is dumped.
std::string vcd_open(const Output& output);
// Writes what is buffered and closes the file.
std::string vcd_finish(const Output& output);

// --- the bus log -------------------------------------------------------

// Starts a log into the output's file (created at once). From then on
// every byte the controller takes is a line, named as the controller
// decoded it: "command 0xB3 page 3", "command 0x81 electronic volume,
// value follows", "data 0x00".
std::string bus_log_open(const Output& output);
// Closes the log.
std::string bus_log_finish(const Output& output);

} // namespace capture

// --- faults ------------------------------------------------------------

// "tovanel-sim: 3 protocol faults (2 short bytes, 1 unknown command)" and a
// line for the pin misuses; empty when there are none.
std::string fault_report(const Faults& lcd, const PinFaults& pins);
// 3 under --strict when the run had any fault, else 0.
int fault_status(bool strict, const Faults& lcd, const PinFaults& pins);

} // namespace sim::front
