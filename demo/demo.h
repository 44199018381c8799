// The demo application: start-up, the 100 ms tick and the views (their
// table: demo/views.h).
#pragma once

#include <cstdint>

extern uint8_t DemoView;      // current view, a row of DemoViews
extern uint16_t DemoCount;    // tick counter, wraps
extern uint16_t DemoMem[256]; // view scratch: 0..127 temperature history, 200..208 bubbles
extern char TempString[32];   // display text of the latest temperature reading

// Start-up up to the first tick: banner, revision, hardware, display, view
// state. Returns 1 when ready; 0 when the hardware could not be opened, after
// printing the failure line.
int DemoStart();
// One pass of the main loop.
void DemoTick();

// The views: each draws its whole picture into the framebuffer.
void DemoLogo();
void DemoCpuTemperature();
void DemoBitmap();
void DemoFont();
void DemoVector();
void DemoBubbles();
void DemoText();

void DemoCpuTemperatureInit();
void LogCpuTemperature();
void DemoBubblesInit();
