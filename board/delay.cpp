/*
 * Blocks the caller for the wait; in DemoTick the tick's own work comes on top.
 */
#include "board/board.h"

#include <bcm2835.h>

void SleepMs(uint32_t ms)
{
    bcm2835_delay(ms);
}
