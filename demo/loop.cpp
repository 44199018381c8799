// Start-up and the 100 ms tick: buttons, contrast, backlight, view table,
// upload.
#include "board/board.h"
#include "demo/demo.h"
#include "demo/output.h"
#include "demo/stamp.h"
#include "demo/views.h"
#include "graphics/lcd.h"

#include <cstdio>

uint8_t DemoView;
uint16_t DemoCount;
uint16_t DemoMem[256];

namespace {

constexpr uint8_t ButtonContrastUp = 0x01;
constexpr uint8_t ButtonPreviousView = 0x02;
constexpr uint8_t ButtonBacklight = 0x04;
constexpr uint8_t ButtonNextView = 0x08;
constexpr uint8_t ButtonContrastDown = 0x10;

constexpr uint32_t TickMs = 100;
constexpr int ContrastStart = 9; // LCD_Init programs 8; the first press moves from 9
constexpr int ContrastMax = 20;
constexpr uint8_t LastView = DemoViewCount - 1;

// Loop state of main's own, not shared with the views.
int ContrastLevel;
uint8_t BacklightState;

void PrintBanner()
{
    char banner[64];
    std::snprintf(banner, sizeof banner, "Tovanel Demo V" TOVANEL_VERSION " by Quennard [%s]\n", DemoBuildStamp);
    DemoPrintLine(banner);
}

void HandleContrast()
{
    if (!(ButtonPressed & (ButtonContrastUp | ButtonContrastDown)))
        return;
    if ((ButtonPressed & ButtonContrastUp) && ContrastLevel < ContrastMax)
        ContrastLevel++;
    if ((ButtonPressed & ButtonContrastDown) && ContrastLevel > 0)
        ContrastLevel--;
    LCD_SetContrast(static_cast<uint8_t>(ContrastLevel));
}

void HandleBacklight()
{
    if (!(ButtonPressed & ButtonBacklight))
        return;
    BacklightState = BacklightState ? 0 : 1;
    SetBacklight(BacklightState);
}

void HandleView()
{
    if ((ButtonPressed & ButtonPreviousView) && DemoView > 0)
        DemoView--;
    if ((ButtonPressed & ButtonNextView) && DemoView < LastView)
        DemoView++;
}

} // namespace

int DemoStart()
{
    PrintBanner();
    char line[32];
    std::snprintf(line, sizeof line, "RaspberryHwRevision=%i\r\n", GetRaspberryHwRevision());
    DemoPrintLine(line);

    if (!TovanelHwInit()) {
        DemoPrintLine("TovanelHwInit() failed!\r\n");
        return 0;
    }
    LCD_Init();
    SetBacklight(1);
    DemoView = 0;
    DemoCpuTemperatureInit();
    DemoBubblesInit();
    ContrastLevel = ContrastStart;
    BacklightState = 1;
    return 1;
}

void DemoTick()
{
    DemoCount++;
    SleepMs(TickMs);
    UpdateButtons();
    const bool logTick = (DemoCount & 3) == 0;
    if (logTick)
        LogCpuTemperature();

    HandleContrast();
    HandleBacklight();
    HandleView();

    // The graph only changes with a reading, so it is drawn only then; in
    // between the framebuffer keeps what it had.
    if (DemoViews[DemoView].draw != DemoCpuTemperature || logTick)
        DemoViews[DemoView].draw();
    LCD_WriteFramebuffer();
}
