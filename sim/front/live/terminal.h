// The terminal under the live board: raw keys, the alternate screen where
// it has one, the cursor hidden, and the signals that end, suspend or
// resize the board.
#pragma once

#include "sim/front/live/abilities.h"

#include <string>

namespace sim::front::live::terminal {

// Takes the terminal: stdin without line editing or echo (signal keys
// stay), the alternate screen on out_fd, the cursor hidden, the handlers
// of the signals below. False when stdin is no terminal. The abilities are
// kept by reference.
bool enter(int out_fd, const Abilities& abilities);
// Gives it back as it was, the cursor below the board where there is no
// alternate screen to leave. Safe to call twice, and from a signal handler.
void leave();
// The screen has that many rows now: where the cursor goes on leave().
void rows(int count);

// What came in since the last look; each look clears its flag.
int quit_signal(); // SIGINT, SIGTERM, SIGHUP or SIGQUIT, else 0; another
                   // a second later, not looked at yet, ends the process
bool suspended();  // SIGTSTP (Ctrl-Z)
bool resized();    // SIGWINCH
bool continued();  // SIGCONT: after Ctrl-Z and fg, or a kill -STOP and -CONT

// Ctrl-Z: the terminal given back, the process stopped until SIGCONT (at
// once back where the kernel does not stop it: no shell has job control).
void suspend();
// After a stop, whatever stopped it: the shell has set the terminal as it
// likes it meanwhile, so it is taken again as enter() took it, the screen
// cleared for the board to be drawn anew.
void take_again();

bool size(int& columns, int& rows);
// All of text to the terminal; false when it is gone.
bool write_all(const std::string& text);

} // namespace sim::front::live::terminal
