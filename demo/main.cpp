// The Tovanel board demo. Takes no arguments; runs until it is killed and
// returns only when the GPIO block cannot be opened.
#include "demo/demo.h"

#include <cstdio>

int main(int argc, char**)
{
    // Before anything else, the GPIO above all: an argument ("--help") is
    // not taken for a wish to start the demo on the LCD.
    if (argc > 1) {
        std::fputs("usage: tovanel-demo (it takes no arguments)\n", stderr);
        return 2;
    }
    if (!DemoStart())
        return 1;
    for (;;)
        DemoTick();
}
