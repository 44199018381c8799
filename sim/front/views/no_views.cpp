// The front ends' view of a program that has no views.
#include "sim/front/views/views.h"

namespace sim::front::views {

std::span<const View> all() { return {}; }
int current() { return -1; }
int next_button() { return -1; }

} // namespace sim::front::views
