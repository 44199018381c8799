// Cost of a tick's work on the program's side: each view's drawing, and the
// upload's framing down to the pin calls (here the virtual board's, which
// only record levels, so the figure is the program's own share).
#include "board/board.h"
#include "demo/demo.h"
#include "demo/views.h"
#include "graphics/lcd.h"
#include "sim/sim.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Start-up with its banner kept off the benchmark's report.
void StartBoard()
{
    sim::reset();
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    DemoStart();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
}

void BM_Upload(benchmark::State& state)
{
    StartBoard();
    for (auto _ : state)
        LCD_WriteFramebuffer();
    state.SetItemsProcessed(state.iterations() * 1048); // framed bytes
}
BENCHMARK(BM_Upload);

void BM_View(benchmark::State& state)
{
    StartBoard();
    const auto draw = DemoViews[state.range(0)].draw;
    LCD_SetPenColor(1);
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(framebuffer);
    }
}
BENCHMARK(BM_View)->DenseRange(0, DemoViewCount - 1)->ArgName("view");

} // namespace

BENCHMARK_MAIN();
