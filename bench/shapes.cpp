// Cost of the shape primitives on the framebuffer: lines of each kind,
// circles and ellipses by radius, rectangles by fill mode.
#include "graphics/lcd.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Line(benchmark::State& state)
{
    struct Ends {
        uint8_t x0, y0, x1, y1;
    };
    constexpr Ends lines[] = {
        {0, 20, 127, 20},  // horizontal run across the glass
        {60, 0, 60, 63},   // vertical run down the glass
        {0, 0, 127, 16},   // shallow, as in the vector screen's fan
        {10, 63, 40, 0},   // steep
        {250, 10, 5, 60},  // starts off the glass
    };
    const Ends l = lines[state.range(0)];
    LCD_SetPenColor(1);
    for (auto _ : state) {
        LCD_DrawLine(l.x0, l.y0, l.x1, l.y1);
        benchmark::DoNotOptimize(framebuffer);
    }
}
BENCHMARK(BM_Line)->DenseRange(0, 4)->ArgName("kind");

void BM_Circle(benchmark::State& state)
{
    const auto r = static_cast<uint8_t>(state.range(0));
    LCD_SetPenColor(1);
    for (auto _ : state) {
        LCD_DrawCircle(63, 31, r);
        benchmark::DoNotOptimize(framebuffer);
    }
}
BENCHMARK(BM_Circle)->Arg(5)->Arg(31)->Arg(255)->ArgName("r");

void BM_Ellipse(benchmark::State& state)
{
    const auto rx = static_cast<uint8_t>(state.range(0));
    const auto ry = static_cast<uint8_t>(state.range(1));
    LCD_SetPenColor(1);
    for (auto _ : state) {
        LCD_DrawEllipse(80, 40, rx, ry);
        benchmark::DoNotOptimize(framebuffer);
    }
}
BENCHMARK(BM_Ellipse)->Args({6, 6})->Args({30, 10})->Args({60, 2})->Args({255, 255})->ArgNames({"rx", "ry"});

void BM_Rect(benchmark::State& state)
{
    LCD_SetPenColor(1);
    LCD_SetFillColor(static_cast<int8_t>(state.range(0)));
    for (auto _ : state) {
        LCD_DrawRect(0, 0, 127, 63, 3);
        benchmark::DoNotOptimize(framebuffer);
    }
}
BENCHMARK(BM_Rect)->Arg(1)->Arg(0)->Arg(-1)->ArgName("fill");

} // namespace

BENCHMARK_MAIN();
