// The run steered from the virtual board's tick hook, at the start of every
// sleep of the program's loop.
#include "sim/front/cli/steer.h"
#include "sim/front/captures/capture.h"
#include "sim/front/captures/glass.h"
#include "sim/front/live/live.h"
#include "sim/front/run/options.h"
#include "sim/front/views/views.h"
#include "sim/sim.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim::front {
namespace {

constexpr int64_t TourTicksPerView = 30;

void PrintGlass(const std::string& heading)
{
    const Run& r = process_run();
    std::string text = "== " + heading + " (backlight " + (backlight() ? "on" : "off") + ", contrast "
                       + std::to_string(contrast()) + ") ==\n";
    text += glass_text(r.style);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    check_stdout();
}

void Tour(int64_t t)
{
    if (t % TourTicksPerView != 0)
        return;
    const auto shown = views::all();
    const int64_t view = t / TourTicksPerView - 1;
    PrintGlass("view " + std::to_string(view) + ": " + shown[static_cast<size_t>(view)].name);
    if (view == static_cast<int64_t>(shown.size()) - 1)
        finish({0});
    std::fputs("\n", stdout);
    process_run().presses.push_back({static_cast<uint8_t>(views::next_button()), t});
}

// Standard output's error, told once. The errno of the failed write is
// long gone by now: a flush of what is left tells it again, if anything is.
void ReportStdout(bool failed_now)
{
    if (failed_now && errno == EPIPE)
        return; // a closed pipe is the reader's choice ("| head"): no message
    if (failed_now)
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_name().c_str(), std::strerror(errno));
    else
        std::fprintf(stderr, "%s: cannot write standard output\n", program_name().c_str());
}

// Everything the end does but leave: the status to leave with.
int End(int status)
{
    static bool ended = false;
    if (ended) // an end while ending: a write of the end itself failed
        return status;
    ended = true;
    const Run& r = process_run();
    if (r.live)
        if (const int recorded = live::end(r); status == 0)
            status = recorded;
    if (const int captured = capture::finish(); status == 0)
        status = captured;
    errno = 0;
    const bool failed_now = std::fflush(stdout) != 0;
    if (failed_now || std::ferror(stdout)) {
        ReportStdout(failed_now);
        status = status ? status : 1;
    }
    return status;
}

} // namespace

Run& process_run()
{
    static Run r;
    return r;
}

void check_stdout()
{
    if (!std::ferror(stdout))
        return;
    std::clearerr(stdout);
    errno = 0;
    ReportStdout(std::fflush(stdout) != 0);
    std::clearerr(stdout);
    finish({1});
}

[[noreturn]] void finish(Ending ending)
{
    const int status = End(ending.status);
    if (ending.signal) {
        std::signal(ending.signal, SIG_DFL);
        std::raise(ending.signal);
    }
    std::exit(status);
}

void finish_at_exit()
{
    if (const int status = End(0); status != 0) {
        std::fflush(nullptr);
        _exit(status);
    }
}

[[noreturn]] void on_sleepless()
{
    // After the end, so that the live board has given the terminal back.
    const int status = End(2);
    std::fprintf(stderr, "%s: %s\n", program_name().c_str(), sleepless_reason().c_str());
    std::exit(status);
}

void on_tick(uint64_t tick, uint32_t ms)
{
    Run& r = process_run();
    const int64_t t = r.tick = static_cast<int64_t>(tick);
    // First, so that a lost reader of standard output still leaves whole
    // pictures, and --shots ends at the sleep after its last picture.
    if (capture::tick(r, t, ms))
        finish({0});
    check_stdout();
    if (after_last_tick(r, t)) {
        PrintGlass("glass after " + std::to_string(*r.ticks) + " ticks");
        finish({0});
    }
    if (r.tour)
        Tour(t);
    int tapped = -1;
    if (r.live) {
        const live::Step step = live::tick(r, t, ms);
        if (step.ending)
            finish(*step.ending);
        tapped = step.button;
    }
    hold_buttons(r, t, tapped);
}

} // namespace sim::front
