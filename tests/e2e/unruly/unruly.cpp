// A board owner's program with faults of its own, for the live board: it
// says more before its first sleep than a pipe holds, and once button 3
// (next) is pressed it loops for ever without a sleep.
#include "board/board.h"
#include "graphics/lcd.h"

#include <cstdio>

int main()
{
    if (!TovanelHwInit())
        return 1;
    LCD_Init();
    for (int line = 1; line <= 5000; line++)
        std::printf("line %d of what the program says at its start\n", line);
    std::fflush(stdout);
    for (;;) {
        SleepMs(100);
        UpdateButtons();
        LCD_WriteFramebuffer();
        if (ButtonPressed & 1 << 3) {
            // For the test: the file "looping" in the current folder says so.
            if (std::FILE* told = std::fopen("looping", "w"))
                std::fclose(told);
            volatile unsigned spin = 0;
            for (;;)
                spin = spin + 1;
        }
    }
}
