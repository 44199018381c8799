// The run's presses and end, the same for every front end.
#include "sim/front/run/run.h"
#include "sim/sim.h"

namespace sim::front {

bool after_last_tick(const Run& run, int64_t t)
{
    return run.ticks && t == *run.ticks + 1;
}

std::string sleepless_reason()
{
    return "the program drew " + std::to_string(SleeplessFrames)
           + " pictures without sleeping once; the virtual board's ticks are the program's sleeps (SleepMs, "
             "usleep, ...), so the run would wait for ever: give its loop a sleep";
}

void hold_buttons(const Run& run, int64_t t, int tapped)
{
    bool down[ButtonCount] = {};
    for (const Press& p : run.presses)
        if (p.tick == t)
            down[p.button] = true;
    if (tapped >= 0 && tapped < ButtonCount)
        down[tapped] = true;
    for (int i = 0; i < ButtonCount; i++)
        press(i, down[i]);
}

} // namespace sim::front
