// The demo's views in the order the buttons step through them: what draws
// each, and its names. The count and the names of everything that shows,
// tests or measures the views come from this table: a new view is a row
// here and its drawing, plus its golden picture and its budget, which the
// tests and bench/budgets ask for.
#pragma once

#include "demo/demo.h"

#include <cstdint>

struct DemoViewRow {
    void (*draw)();   // draws the whole picture into the framebuffer
    const char* name; // as a person reads it: "CPU temperature graph"
    const char* file; // in a file name: "temperature"
};

inline constexpr DemoViewRow DemoViews[] = {
    {DemoLogo, "logo", "logo"},
    {DemoCpuTemperature, "CPU temperature graph", "temperature"},
    {DemoBitmap, "bitmap", "bitmap"},
    {DemoFont, "font samples", "fonts"},
    {DemoVector, "vector graphics", "vector"},
    {DemoBubbles, "bubbles", "bubbles"},
    {DemoText, "text", "text"},
};
inline constexpr uint8_t DemoViewCount = sizeof DemoViews / sizeof DemoViews[0];

// The number of the view that draw draws; DemoViewCount for none. Not
// constexpr: a constant expression may not compare functions' addresses
// where the sanitizers instrument the code.
inline uint8_t DemoViewDrawnBy(void (*draw)())
{
    uint8_t view = 0;
    while (view < DemoViewCount && DemoViews[view].draw != draw)
        view++;
    return view;
}
