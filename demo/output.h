// Standard output of the demo: whole lines, each pushed out as it is
// written, since a collector may read them through a pipe while the program
// runs for ever.
#pragma once

void DemoPrintLine(const char* text);
