// The demo's views for the front ends: its view table and its DemoView.
#include "sim/front/views/views.h"
#include "demo/demo.h"
#include "demo/views.h"

#include <array>

namespace sim::front::views {
namespace {

constexpr std::array<View, DemoViewCount> Views = [] {
    std::array<View, DemoViewCount> views{};
    for (uint8_t v = 0; v < DemoViewCount; v++)
        views[v] = {DemoViews[v].name, DemoViews[v].file};
    return views;
}();

} // namespace

std::span<const View> all() { return Views; }
int current() { return DemoView; }
int next_button() { return 3; } // the demo's "next"

} // namespace sim::front::views
