// A program of the kit that draws for ever and never sleeps: its page must
// end the run with the reason, not hang the tab.
#include "board/board.h"
#include "graphics/lcd.h"

int main()
{
    if (!TovanelHwInit())
        return 1;
    LCD_Init();
    for (uint8_t n = 0;; n++) {
        LCD_PutPixel(n % 128, n % 64, 1);
        LCD_WriteFramebuffer();
    }
}
