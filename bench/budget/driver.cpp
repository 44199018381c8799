// Runs each drawing operation, the upload and the tick a fixed number of
// times between callgrind's collection toggles and dumps the count of each
// under its own name; bench/budgets reads the dumps. Outside callgrind the
// client requests do nothing, so the program also runs bare.
//
// Built a second time as tovanel-budget-cells, with the text and bitmap
// calls wrapped at link time: that build measures nothing but prints how
// many framebuffer bytes each view's text and bitmap cells write.
#include "demo/demo.h"
#include "demo/views.h"
#include "graphics/lcd.h"
#include "sim/sim.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using Operation = void (*)();

// A view's budget: how its drawing is measured. Its name in the report is
// "view N FILE" from the demo's view table.
struct Measure {
    const char* file;    // the view's, in DemoViews
    Operation operation; // the view's drawing, with what it needs first
    int calls;
    bool cells;          // text and bitmap cells most of its cost: a budget per byte too
};

void FullHistory()
{
    // Every column of the graph plotted, across the whole scale.
    for (int word = 0; word < 128; word++)
        DemoMem[word] = static_cast<uint16_t>(300 + word * 37 % 320);
    std::strcpy(TempString, "48.3\xB0" "C");
}

void TemperatureView()
{
    FullHistory();
    DemoCpuTemperature();
}

void VectorView()
{
    // The pen that every frame but the very first starts with.
    LCD_SetPenColor(1);
    DemoVector();
}

// One row a view of DemoViews, in its order.
constexpr Measure Views[] = {
    {"logo", DemoLogo, 50, false},
    {"temperature", TemperatureView, 50, false},
    {"bitmap", DemoBitmap, 50, true},
    {"fonts", DemoFont, 50, true},
    {"vector", VectorView, 50, false},
    {"bubbles", DemoBubbles, 180, false},
    {"text", DemoText, 50, true},
};

constexpr bool Same(const char* a, const char* b)
{
    while (*a && *a == *b)
        a++, b++;
    return *a == *b;
}

constexpr bool EveryViewMeasured()
{
    if (std::size(Views) != DemoViewCount)
        return false;
    for (uint8_t v = 0; v < DemoViewCount; v++)
        if (!Same(Views[v].file, DemoViews[v].file))
            return false;
    return true;
}
static_assert(EveryViewMeasured(), "every view of DemoViews needs its budget's row here, in the table's order");

std::string NameOf(uint8_t view) { return "view " + std::to_string(view) + " " + DemoViews[view].file; }

void Start()
{
    sim::reset();
    sim::set_file(sim::ThermalPath, "48312\n");
    // The banner and the readings would only mix with the report.
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    (void)out;
    DemoStart();
}

} // namespace

#ifndef TOVANEL_COUNT_CELLS

namespace {

uint8_t TickView;

// One tick with view TickView; the history stays full.
void Tick()
{
    DemoView = TickView;
    DemoTick();
}

void Run(const char* name, Operation operation, int calls)
{
    operation(); // outside the count: the first call resolves the library's symbols
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int n = 0; n < calls; n++)
        operation();
    CALLGRIND_TOGGLE_COLLECT;
    const std::string label = std::string(name) + " x" + std::to_string(calls);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
}

} // namespace

int main()
{
    Start();
    for (uint8_t view = 0; view < DemoViewCount; view++)
        Run(NameOf(view).c_str(), Views[view].operation, Views[view].calls);
    Run("upload", LCD_WriteFramebuffer, 4);
    for (TickView = 0; TickView < DemoViewCount; TickView++) {
        FullHistory();
        Run(("tick " + NameOf(TickView)).c_str(), Tick, 8); // two readings each
    }
    return 0;
}

#else

// The framebuffer bytes that one text or bitmap call writes: those that take
// a different value when drawn over all-clear and over all-dark bytes. A
// byte under a cell has at least one of its bits written, which then shows
// in one of the two.
namespace {

long Cells;

template <typename Draw> void CountCells(Draw draw)
{
    uint8_t saved[LcdFramebufferBytes], clear[LcdFramebufferBytes];
    std::memcpy(saved, framebuffer, sizeof saved);
    std::memset(framebuffer, 0x00, sizeof framebuffer);
    draw();
    std::memcpy(clear, framebuffer, sizeof clear);
    std::memset(framebuffer, 0xFF, sizeof framebuffer);
    draw();
    for (size_t i = 0; i < sizeof clear; i++)
        Cells += clear[i] != 0x00 || framebuffer[i] != 0xFF;
    std::memcpy(framebuffer, saved, sizeof saved);
    draw();
}

} // namespace

// The linker sends the views' calls here (--wrap); __real_ is the library's.
extern "C" {
void __real__Z11LCD_PrintXYhhPKh(uint8_t x, uint8_t y, const uint8_t* text);
void __real__Z14LCD_DrawBitmaphhPKh(uint8_t x, uint8_t y, const uint8_t* bitmap);

void __wrap__Z11LCD_PrintXYhhPKh(uint8_t x, uint8_t y, const uint8_t* text)
{
    CountCells([&] { __real__Z11LCD_PrintXYhhPKh(x, y, text); });
}

void __wrap__Z14LCD_DrawBitmaphhPKh(uint8_t x, uint8_t y, const uint8_t* bitmap)
{
    CountCells([&] { __real__Z14LCD_DrawBitmaphhPKh(x, y, bitmap); });
}
}

int main()
{
    Start();
    for (uint8_t view = 0; view < DemoViewCount; view++) {
        if (!Views[view].cells)
            continue;
        Cells = 0;
        Views[view].operation();
        std::fprintf(stderr, "%s: %ld\n", NameOf(view).c_str(), Cells);
    }
    return 0;
}

#endif
