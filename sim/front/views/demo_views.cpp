// The demo's views for the front ends: its view names and its DemoView.
#include "sim/front/views/views.h"
#include "demo/demo.h"

namespace sim::front::views {
namespace {

constexpr View Views[] = {
    {"logo", "logo"},
    {"CPU temperature graph", "temperature"},
    {"bitmap", "bitmap"},
    {"font samples", "fonts"},
    {"vector graphics", "vector"},
    {"bubbles", "bubbles"},
    {"text", "text"},
};

} // namespace

std::span<const View> all() { return Views; }
int current() { return DemoView; }
int next_button() { return 3; } // the demo's "next"

} // namespace sim::front::views
