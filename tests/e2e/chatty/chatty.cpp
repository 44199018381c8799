// A board owner's program that says much before its first sleep, more than
// a pipe holds: for the live board's pane.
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
    }
}
