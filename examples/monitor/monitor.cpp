// A system monitor for the Tovanel board: the Pi's load and its SoC
// temperature, read once a second. Three pages, stepped with the prev and
// next buttons: both as bars, the load as a graph, the temperature as a
// graph. The graphs hold the last 120 seconds.
#include <tovanel/board.h>
#include <tovanel/lcd.h>

#include <cstdio>

namespace {

// Button i is bit 1 << i of ButtonPressed: up, prev, light, next, down.
constexpr uint8_t ButtonPrev = 1 << 1;
constexpr uint8_t ButtonNext = 1 << 3;

constexpr uint32_t TickMs = 100;
constexpr int TicksPerSample = 10;

constexpr int PageBars = 0;
constexpr int PageLoad = 1;
constexpr int PageTemperature = 2;
constexpr int LastPage = 2;

constexpr int8_t FontSmall = 0; // 6 x 8

// What the bars and graphs span: a load of 0 to 4 (four cores busy), 30 to
// 80 degrees Celsius.
constexpr int LoadFull = 400;       // hundredths
constexpr int TempLow = 300;        // tenths of a degree
constexpr int TempHigh = 800;

constexpr int GraphWidth = 120;
constexpr int GraphLeft = 4;
constexpr int GraphTop = 12;
constexpr int GraphBottom = 62;

// The latest samples, oldest first; -1 where there is none yet.
int LoadHistory[GraphWidth];
int TempHistory[GraphWidth];

// The load of the last minute in hundredths, from the first number of
// /proc/loadavg ("0.42 0.35 0.30 1/123 4567"); -1 when it cannot be read.
int ReadLoad()
{
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (!file)
        return -1;
    unsigned whole = 0, hundredths = 0;
    const int read = std::fscanf(file, "%u.%2u", &whole, &hundredths);
    std::fclose(file);
    return read == 2 && whole < 1000 ? static_cast<int>(whole * 100 + hundredths) : -1;
}

// The SoC temperature in tenths of a degree; -1 when it cannot be read.
int ReadTemperature()
{
    std::FILE* file = std::fopen("/sys/class/thermal/thermal_zone0/temp", "r");
    if (!file)
        return -1;
    long millidegrees = 0;
    const int read = std::fscanf(file, "%ld", &millidegrees);
    std::fclose(file);
    return read == 1 && millidegrees >= 0 && millidegrees < 200000 ? static_cast<int>(millidegrees / 100) : -1;
}

void Push(int* history, int value)
{
    for (int i = 0; i < GraphWidth - 1; i++)
        history[i] = history[i + 1];
    history[GraphWidth - 1] = value;
}

// value within low..high as 0..span, clamped.
int Scaled(int value, int low, int high, int span)
{
    if (value <= low)
        return 0;
    if (value >= high)
        return span;
    return (value - low) * span / (high - low);
}

// A labelled bar: the text on its own line, the bar under it.
void DrawBar(uint8_t y, const char* label, int value, int low, int high)
{
    LCD_SetFont(FontSmall);
    LCD_PrintXY(4, y, label);
    LCD_SetPenColor(1);
    LCD_SetFillColor(0);
    LCD_DrawRect(4, static_cast<uint8_t>(y + 10), 123, static_cast<uint8_t>(y + 20), 1);
    const int length = value < 0 ? 0 : Scaled(value, low, high, 116);
    if (length > 0) {
        LCD_SetFillColor(1);
        LCD_DrawRect(6, static_cast<uint8_t>(y + 12), static_cast<uint8_t>(5 + length),
                     static_cast<uint8_t>(y + 18), 0);
    }
}

void DrawBars()
{
    const int load = LoadHistory[GraphWidth - 1];
    const int temp = TempHistory[GraphWidth - 1];
    char text[32];
    if (load < 0)
        std::snprintf(text, sizeof text, "load    -");
    else
        std::snprintf(text, sizeof text, "load    %d.%02d", load / 100, load % 100);
    DrawBar(2, text, load, 0, LoadFull);
    if (temp < 0)
        std::snprintf(text, sizeof text, "SoC     -");
    else
        std::snprintf(text, sizeof text, "SoC     %d.%d C", temp / 10, temp % 10);
    DrawBar(34, text, temp, TempLow, TempHigh);
}

// A graph of one history: a frame, then one column per sample, newest on
// the right.
void DrawGraph(const char* title, const int* history, int low, int high)
{
    LCD_SetFont(FontSmall);
    LCD_PrintXY(4, 0, title);
    LCD_SetPenColor(1);
    LCD_SetFillColor(-1); // the frame alone
    LCD_DrawRect(GraphLeft - 1, GraphTop - 1, GraphLeft + GraphWidth, GraphBottom + 1, 1);
    const int span = GraphBottom - GraphTop;
    for (int i = 0; i < GraphWidth; i++) {
        if (history[i] < 0)
            continue;
        const uint8_t x = static_cast<uint8_t>(GraphLeft + i);
        const uint8_t top = static_cast<uint8_t>(GraphBottom - Scaled(history[i], low, high, span));
        LCD_DrawLine(x, top, x, GraphBottom);
    }
}

void DrawPage(int page)
{
    LCD_ClearScreen();
    switch (page) {
    case PageBars:
        DrawBars();
        break;
    case PageLoad:
        DrawGraph("load, 0 to 4", LoadHistory, 0, LoadFull);
        break;
    case PageTemperature:
        DrawGraph("SoC, 30 to 80 C", TempHistory, TempLow, TempHigh);
        break;
    }
}

} // namespace

int main()
{
    std::puts("Tovanel system monitor");
    std::fflush(stdout);
    if (!TovanelHwInit()) {
        std::puts("monitor: no access to the GPIO block (run it as a user of the gpio group)");
        return 1;
    }
    LCD_Init();
    SetBacklight(1);
    for (int i = 0; i < GraphWidth; i++)
        LoadHistory[i] = TempHistory[i] = -1;

    int page = PageBars;
    for (int tick = 0;; tick++) {
        SleepMs(TickMs);
        UpdateButtons();
        if ((ButtonPressed & ButtonPrev) && page > 0)
            page--;
        if ((ButtonPressed & ButtonNext) && page < LastPage)
            page++;
        if (tick % TicksPerSample == 0) {
            Push(LoadHistory, ReadLoad());
            Push(TempHistory, ReadTemperature());
        }
        DrawPage(page);
        LCD_WriteFramebuffer();
    }
}
