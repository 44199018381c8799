// What a front end shows of the program it runs: its views, and which one
// is on the glass. The virtual board shows the rest. The answers come from
// the one adapter the program is linked with: demo_views.cpp for the demo
// (the only file of the front ends that reads the program's state),
// no_views.cpp for a program without views.
#pragma once

#include <span>

namespace sim::front::views {

struct View {
    const char* name; // as a person reads it: "CPU temperature graph"
    const char* file; // in a file name: "temperature"
};

// The program's views in its order; empty for a program without views.
std::span<const View> all();
// The view on the glass now, as the program numbers it (possibly out of
// range while it starts up); -1 for a program without views.
int current();
// The button (0..4) that steps to the next view; -1 for a program without
// views.
int next_button();

} // namespace sim::front::views
