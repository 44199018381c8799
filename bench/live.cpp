// The live board's own work per tick: the glass painted into terminal
// cells, at its worst when every cell changes (the bubbles, a new view),
// and the pane's lines taken for the screen.
#include "sim/front/live/cells.h"
#include "sim/front/live/pane.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using sim::front::Cells;
namespace live = sim::front::live;

void BM_PaintEveryCellChanged(benchmark::State& state)
{
    const Cells cells = static_cast<Cells>(state.range(0));
    live::Abilities terminal;
    std::string why;
    if (!live::abilities_of("xterm-256color", terminal, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    terminal.palette = live::Palette::TrueColour;
    terminal.utf8 = true;
    live::GlassPainter painter;
    painter.reset(cells, terminal, false, 1, 1);
    sim::Glass glass[2];
    for (size_t i = 0; i < sim::GlassBytes; i++) {
        glass[0][i] = static_cast<uint8_t>(i * 37 + 11);
        glass[1][i] = static_cast<uint8_t>(~glass[0][i]);
    }
    const live::Shade shade = live::shade(true, 8);
    std::string out;
    size_t n = 0;
    for (auto _ : state) {
        out.clear();
        painter.paint(out, glass[n++ & 1], shade);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_PaintEveryCellChanged)
    ->Arg(static_cast<int>(Cells::Half))
    ->Arg(static_cast<int>(Cells::Braille));

void BM_PaneLines(benchmark::State& state)
{
    live::Pane pane;
    for (int i = 0; i < 2000; i++)
        pane.feed(std::to_string(450 + i % 30) + "\r\n");
    for (auto _ : state) {
        pane.feed("455\r\n");
        benchmark::DoNotOptimize(pane.last(8, 140));
    }
}
BENCHMARK(BM_PaneLines);

} // namespace

BENCHMARK_MAIN();
