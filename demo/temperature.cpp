// placeholder, to be written
#include "demo/demo.h"
#include "graphics/lcd.h"

char TempString[32];
void DemoCpuTemperatureInit() {}
void LogCpuTemperature() {}
void DemoCpuTemperature() {}
