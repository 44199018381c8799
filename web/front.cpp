// The page's hold on the run. The program itself is unchanged: the virtual
// board calls the tick hook at every sleep of its loop. The hook shows the
// latest upload, gives the browser its turn (emscripten_sleep, which needs
// -sASYNCIFY), stops while the page is paused and holds the buttons pressed
// meanwhile for the poll that follows the sleep.
#include "sim/front/views/views.h"
#include "sim/sim.h"
#include "web/panel.h"

#include <emscripten.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

// The page's function that puts the panel into the canvas and the state
// into the status line.
EM_JS(void, tovanel_show, (const uint8_t* rgba, int bytes, double ticks, int view, int volume, int light, int paused), {
    if (Module.tovanelShow)
        Module.tovanelShow(HEAPU8.subarray(rgba, rgba + bytes), ticks, view, volume, !!light, !!paused);
});

namespace web {
namespace {

// Fast mode runs for this long between its turns to the browser: a yield
// every tick would cap it near the browser's timer rate.
constexpr double FastSliceMs = 20;
constexpr uint32_t PausePollMs = 50;
// Further behind than this (a tab in the background): carry on from now
// instead of racing to catch up.
constexpr double MaxLagMs = 500;
constexpr size_t TapsMax = 64;
constexpr size_t ScriptMax = 10000;

struct ScriptedPress {
    uint8_t button;
    int64_t tick;
};

struct Run {
    bool fast = false;
    bool paused = false;
    uint32_t steps = 0;        // single ticks asked for while paused
    int64_t stop_after = -1;   // pause once this many ticks are done
    int64_t tick = 0;          // ticks begun
    double deadline = 0;       // wall time at which the tick's sleep ends
    double slice_start = 0;    // fast mode: wall time of the latest yield
    std::deque<uint8_t> taps;  // clicks and keys not yet played
    bool tap_held = false;     // a tap is down for the poll of this tick
    std::vector<ScriptedPress> script;
};

Run& State()
{
    static Run run;
    return run;
}

std::array<uint8_t, PanelWidth * PanelHeight * 4> Panel;

void Show()
{
    const Run& r = State();
    paint_panel(Panel.data());
    tovanel_show(Panel.data(), static_cast<int>(Panel.size()), static_cast<double>(r.tick - 1), sim::front::views::current(), sim::contrast(), sim::backlight(),
                 r.paused);
}

double Now() { return emscripten_get_now(); }

void Yield(uint32_t ms)
{
    emscripten_sleep(ms);
}

// Real time: each tick's sleep ends its length after the previous one's, so
// the tick's own work does not stretch it.
void RealTime(uint32_t ms)
{
    Run& r = State();
    Show();
    const double now = Now();
    r.deadline += ms;
    if (r.deadline < now - MaxLagMs)
        r.deadline = now;
    Yield(r.deadline > now ? static_cast<uint32_t>(r.deadline - now) : 0);
}

void Fast()
{
    Run& r = State();
    if (Now() - r.slice_start >= FastSliceMs) {
        Show();
        Yield(0);
        r.slice_start = Now();
    }
    r.deadline = Now();
}

// Until the page resumes or asks for one tick; false when it asked for one.
bool Paused()
{
    Run& r = State();
    Show();
    while (r.paused && r.steps == 0)
        Yield(PausePollMs);
    r.deadline = r.slice_start = Now();
    if (!r.paused)
        return true;
    r.steps--;
    return false;
}

// The buttons for the poll after this sleep: the scripted ones of this tick
// (as tovanel-sim's --press), and the next tap, each tap down for one poll
// and up for the next, so that taps faster than the ticks still count.
void Buttons()
{
    Run& r = State();
    uint8_t down = 0;
    for (const ScriptedPress& p : r.script)
        if (p.tick == r.tick)
            down |= static_cast<uint8_t>(1u << p.button);
    if (r.tap_held) {
        r.tap_held = false;
    } else if (!r.taps.empty()) {
        down |= static_cast<uint8_t>(1u << r.taps.front());
        r.taps.pop_front();
        r.tap_held = true;
    }
    for (int i = 0; i < sim::ButtonCount; i++)
        sim::press(i, down >> i & 1);
}

void OnTick(uint64_t, uint32_t ms)
{
    Run& r = State();
    if (r.stop_after == r.tick) {
        r.paused = true;
        r.stop_after = -1;
    }
    r.tick++;
    if (!r.paused || Paused())
        r.fast ? Fast() : RealTime(ms);
    Buttons();
}

[[gnu::constructor]] void Start()
{
    State().deadline = Now();
    sim::on_tick(&OnTick);
}

} // namespace
} // namespace web

extern "C" {

// Button 0..4 (contrast up, previous, backlight, next, contrast down),
// pressed for one poll.
EMSCRIPTEN_KEEPALIVE void web_tap(int button)
{
    auto& taps = web::State().taps;
    if (button >= 0 && button < sim::ButtonCount && taps.size() < web::TapsMax)
        taps.push_back(static_cast<uint8_t>(button));
}

// Button held during tick (1 = the first tick), as tovanel-sim's --press.
EMSCRIPTEN_KEEPALIVE void web_script(int button, double tick)
{
    auto& script = web::State().script;
    if (button >= 0 && button < sim::ButtonCount && tick >= 1 && script.size() < web::ScriptMax)
        script.push_back({static_cast<uint8_t>(button), static_cast<int64_t>(tick)});
}

EMSCRIPTEN_KEEPALIVE void web_fast(int on) { web::State().fast = on; }
EMSCRIPTEN_KEEPALIVE void web_pause(int on) { web::State().paused = on; }
EMSCRIPTEN_KEEPALIVE void web_step() { web::State().steps++; }

// Pauses once ticks ticks are done, before the next one begins.
EMSCRIPTEN_KEEPALIVE void web_stop_after(double ticks)
{
    web::State().stop_after = ticks >= 0 ? static_cast<int64_t>(ticks) : -1;
}

// The top of the heap. The memory is fixed, so anything that grows with the
// run ends it: the tests watch this over a long run.
EMSCRIPTEN_KEEPALIVE double web_heap_top()
{
    return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0)));
}

} // extern "C"
