// placeholder, to be written
#include "demo/demo.h"
#include "graphics/lcd.h"

void DemoVector() {}
