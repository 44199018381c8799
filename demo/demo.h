// The demo application: start-up, the 100 ms tick and the seven views.
#pragma once

#include <cstdint>

extern uint8_t DemoView;      // current view, 0..6
extern uint16_t DemoCount;    // tick counter, wraps
extern uint16_t DemoMem[256]; // view scratch: 0..127 temperature history, 200..208 bubbles
extern char TempString[32];   // display text of the latest temperature reading

// Start-up up to the first tick: banner, revision, hardware, display, view
// state. Returns 1 when ready; 0 when the hardware could not be opened, after
// printing the failure line.
int DemoStart();
// One pass of the main loop.
void DemoTick();

// Views, by number: each draws its whole picture into the framebuffer.
void DemoLogo();           // 0
void DemoCpuTemperature(); // 1
void DemoBitmap();         // 2
void DemoFont();           // 3
void DemoVector();         // 4
void DemoBubbles();        // 5
void DemoText();           // 6

void DemoCpuTemperatureInit();
void LogCpuTemperature();
void DemoBubblesInit();
