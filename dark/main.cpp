// tovanel-dark: turns the Tovanel board's display and backlight off. The
// demo's systemd unit runs it when the demo has ended, which would otherwise
// leave its last picture lit.
#include "dark/dark.h"

#include <cstdio>

int main(int argc, char**)
{
    if (argc > 1) {
        std::fputs("usage: tovanel-dark (it takes no arguments)\n", stderr);
        return 2;
    }
    if (!DarkBoard()) {
        std::fputs("tovanel-dark: no access to the GPIO block\n", stderr);
        return 1;
    }
    return 0;
}
