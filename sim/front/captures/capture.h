// What tovanel-sim records of a run: pictures (--png, --gif, --shots), the
// wire (--vcd, --bus-log) and the faults (--strict). The option parser hands
// these options over, and the run calls start() before the program, tick()
// at every tick and finish() at the end.
#pragma once

#include <cstdint>
#include <string>

namespace sim::front::capture {

struct Option {
    const char* name;  // "--gif"
    const char* value; // "FILE"; nullptr for a flag
    const char* help;  // help lines after the name, each ended by '\n'
};

// The options taken here, in the order of the help.
const Option* options(size_t& count);
// Takes one of these options (value nullptr for a flag). Empty, or a message
// naming the option and what it accepts.
std::string set(const std::string& name, const char* value);

// Whether --shots is steering the run: it presses the buttons itself and
// ends the run; it does not go with --ticks, --tour or --live.
bool drives_run();

// Before the program runs: creates the output files. Empty, or a message
// naming the file that cannot be written.
std::string start();

// At the start of tick t's sleep (t = 1 the first) of ms milliseconds. True
// when the captures end the run here: --shots has taken its last picture,
// standard output is gone, or SIGINT, SIGTERM or SIGHUP came (caught from
// start() on), and the files are to be finished.
bool tick(int64_t t, uint32_t ms);

// Writes the pictures, closes the dumps, reports faults on stderr and
// returns the exit status: 0, 1 when a file could not be written, 3 under
// --strict when the run had faults. Runs once; later calls return 0. When
// standard output was lost it does not return but ends with SIGPIPE; when
// a signal ended the run, with that signal.
int finish();

} // namespace sim::front::capture
