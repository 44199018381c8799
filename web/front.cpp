// The page's hold on the run. The program itself is unchanged: the virtual
// board calls the tick hook at every sleep of its loop. The run is the one
// model of tovanel-sim's (sim/front/run): the page's address read by the
// command line's own option table, the presses of its script, its last
// tick. Here is only what a browser adds: the hook shows the latest upload,
// gives the browser its turn (emscripten_sleep, which needs -sASYNCIFY),
// stops while the page is paused and holds the buttons pressed meanwhile
// for the poll that follows the sleep.
#include "sim/front/run/options.h"
#include "sim/front/run/run.h"
#include "sim/front/views/views.h"
#include "sim/sim.h"
#include "web/names.h"
#include "web/panel.h"

#include <emscripten.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>

// The page's function that puts the panel into the canvas and the state
// into the status line.
EM_JS(void, tovanel_show,
      (const uint8_t* rgba, int bytes, double ticks, int view, int volume, int light, int paused, int fast), {
    if (Module.tovanelShow)
        Module.tovanelShow(HEAPU8.subarray(rgba, rgba + bytes), ticks, view, volume, !!light, !!paused, !!fast);
});

// The page's address, into the buffer of the length page_address_length()
// gave.
EM_JS(int, page_address_length, (), { return new TextEncoder().encode(location.search).length; });
EM_JS(void, page_address, (char* out), { HEAPU8.set(new TextEncoder().encode(location.search), out); });

// A text for the page (UTF-8): what is wrong with its address, and the
// names of the views, the buttons and the keys.
EM_JS(void, page_problem, (const char* text, int bytes), {
    const message = new TextDecoder().decode(HEAPU8.subarray(text, text + bytes));
    if (Module.tovanelProblem)
        Module.tovanelProblem(message);
    else
        console.warn(message);
});
// The run the address asks for: as fast as it goes, paused at the start,
// the last tick of a scripted run (-1: none).
EM_JS(void, page_run, (int fast, int paused, double ticks), {
    if (Module.tovanelRun)
        Module.tovanelRun({fast: !!fast, paused: !!paused, ticks: ticks < 0 ? null : ticks});
});
EM_JS(void, page_names, (const char* json, int bytes), {
    if (Module.tovanelNames)
        Module.tovanelNames(JSON.parse(new TextDecoder().decode(HEAPU8.subarray(json, json + bytes))));
});

// The run has ended for the reason given (UTF-8): the page says so.
EM_JS(void, page_ended, (const char* text, int bytes), {
    const reason = new TextDecoder().decode(HEAPU8.subarray(text, text + bytes));
    if (Module.tovanelEnded)
        Module.tovanelEnded(reason);
    else
        console.error(reason);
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
// The page's memory is fixed; a script longer than this is refused.
constexpr size_t PressesMax = 10000;

// The run as the page drives it: the run of the options, and how fast the
// browser plays it.
struct PageRun {
    sim::front::Run run;
    bool fast = false;
    bool paused = false;
    uint32_t steps = 0;       // single ticks asked for while paused
    double deadline = 0;      // wall time at which the tick's sleep ends
    double slice_start = 0;   // fast mode: wall time of the latest yield
    std::deque<uint8_t> taps; // clicks and keys not yet played
    bool tap_held = false;    // a tap is down for the poll of this tick
};

PageRun& Page()
{
    static PageRun page;
    return page;
}

std::array<uint8_t, PanelWidth * PanelHeight * 4> Panel;

void Show()
{
    const PageRun& p = Page();
    paint_panel(Panel.data());
    tovanel_show(Panel.data(), static_cast<int>(Panel.size()), static_cast<double>(p.run.tick - 1),
                 sim::front::views::current(), sim::contrast(), sim::backlight(), p.paused, p.fast);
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
    PageRun& p = Page();
    Show();
    const double now = Now();
    p.deadline += ms;
    if (p.deadline < now - MaxLagMs)
        p.deadline = now;
    Yield(p.deadline > now ? static_cast<uint32_t>(p.deadline - now) : 0);
}

void Fast()
{
    PageRun& p = Page();
    if (Now() - p.slice_start >= FastSliceMs) {
        Show();
        Yield(0);
        p.slice_start = Now();
    }
    p.deadline = Now();
}

// Until the page resumes or asks for one tick; false when it asked for one.
bool Paused()
{
    PageRun& p = Page();
    Show();
    while (p.paused && p.steps == 0)
        Yield(PausePollMs);
    p.deadline = p.slice_start = Now();
    if (!p.paused)
        return true;
    p.steps--;
    return false;
}

// The next tap, down for one poll and up for the next, so that taps faster
// than the ticks still count.
int Tapped()
{
    PageRun& p = Page();
    if (p.tap_held || p.taps.empty()) {
        p.tap_held = false;
        return -1;
    }
    const int button = p.taps.front();
    p.taps.pop_front();
    p.tap_held = true;
    return button;
}

void OnTick(uint64_t tick, uint32_t ms)
{
    PageRun& p = Page();
    const int64_t t = p.run.tick = static_cast<int64_t>(tick);
    // The run's last tick is done: a scripted run pauses there and goes on
    // at the speed its address asked for.
    if (after_last_tick(p.run, t)) {
        p.paused = true;
        p.fast = p.run.fast;
    }
    if (!p.paused || Paused())
        p.fast ? Fast() : RealTime(ms);
    hold_buttons(p.run, t, Tapped());
}

// A program that never sleeps never gives the browser its turn: its tab
// would hang. The run ends instead, with the reason on the page; the exit
// unwinds the program's loop from here, where no yield can.
[[noreturn]] void Sleepless()
{
    const std::string reason = sim::front::sleepless_reason();
    page_ended(reason.data(), static_cast<int>(reason.size()));
    emscripten_force_exit(2);
    __builtin_unreachable();
}

void ReadAddress(sim::front::Run& run)
{
    std::string query(static_cast<size_t>(page_address_length()), '\0');
    page_address(query.data());
    std::vector<std::string> problems = sim::front::parse_address(query, run);
    if (run.presses.size() > PressesMax) {
        problems.push_back("script: more than " + std::to_string(PressesMax) + " presses");
        run.presses.clear();
    }
    for (const std::string& problem : problems)
        page_problem(problem.data(), static_cast<int>(problem.size()));
}

[[gnu::constructor]] void Start()
{
    PageRun& p = Page();
    const std::string names = names_json();
    page_names(names.data(), static_cast<int>(names.size()));
    ReadAddress(p.run);
    // A scripted run: virtual time as fast as it goes, then paused where
    // its ticks end (with paused=1 too, not before the first).
    p.fast = p.run.ticks || p.run.fast;
    p.paused = p.run.paused && !p.run.ticks;
    page_run(p.run.fast, p.run.paused, p.run.ticks ? static_cast<double>(*p.run.ticks) : -1);
    p.deadline = Now();
    sim::on_tick(&OnTick);
    sim::on_sleepless(&Sleepless);
}

} // namespace
} // namespace web

extern "C" {

// Button 0..4 (sim::ButtonNames), pressed for one poll.
EMSCRIPTEN_KEEPALIVE void web_tap(int button)
{
    auto& taps = web::Page().taps;
    if (button >= 0 && button < sim::ButtonCount && taps.size() < web::TapsMax)
        taps.push_back(static_cast<uint8_t>(button));
}

EMSCRIPTEN_KEEPALIVE void web_fast(int on) { web::Page().fast = on; }
EMSCRIPTEN_KEEPALIVE void web_pause(int on) { web::Page().paused = on; }
EMSCRIPTEN_KEEPALIVE void web_step() { web::Page().steps++; }

// The top of the heap. The memory is fixed, so anything that grows with the
// run ends it: the tests watch this over a long run.
EMSCRIPTEN_KEEPALIVE double web_heap_top()
{
    return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0)));
}

} // extern "C"
