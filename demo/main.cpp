// The Tovanel board demo. Takes no arguments; runs until it is killed and
// returns only when the GPIO block cannot be opened.
#include "demo/demo.h"

int main()
{
    if (!DemoStart())
        return 1;
    for (;;)
        DemoTick();
}
