// A program of the kit that reads its own command line: it prints how many
// words it got and each of them, one a line, and ends; given "draw", it
// draws for ever without sleeping.
#include "board/board.h"
#include "graphics/lcd.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    std::printf("%d\n", argc);
    for (int i = 0; i < argc; i++)
        std::printf("%s\n", argv[i]);
    if (argc == 2 && std::strcmp(argv[1], "draw") == 0 && TovanelHwInit()) {
        LCD_Init();
        for (uint8_t n = 0;; n++) {
            LCD_PutPixel(n % 128, 0, 1);
            LCD_WriteFramebuffer();
        }
    }
    return argv[argc] == nullptr ? 0 : 1;
}
