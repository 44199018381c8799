// A clock for the Tovanel board: the time in big digits, the date under it
// and a bar that fills with the seconds. The middle button switches the
// backlight.
//
// The time comes from the system clock; set the Pi's time zone with
// raspi-config and the clock shows local time.
#include <tovanel/board.h>
#include <tovanel/lcd.h>

#include <cstdio>
#include <ctime>

namespace {

// Button i is bit 1 << i of ButtonPressed: up, prev, light, next, down.
constexpr uint8_t ButtonLight = 1 << 2;

// The buttons are read every 50 ms, so a short press is not missed; the
// glass is only sent when the second has changed.
constexpr uint32_t PollMs = 50;

// The digits are those of font 3 (font_terminal_12x16) drawn twice as
// large: "12:34" is 120 pixels wide.
constexpr int Scale = 2;
constexpr int8_t FontDate = 1; // 8 x 15

// A font table: glyph size, width, height, then the glyphs of codes 32 to
// 255. A glyph is made of bands of 8 rows, one byte a column, bit 0 on top.
constexpr int FontHeader = 3;
constexpr uint8_t FirstCode = 32;

// One character of font 3, each pixel drawn as a Scale x Scale square.
void DrawBigChar(uint8_t x, uint8_t y, char c)
{
    const uint8_t* font = font_terminal_12x16;
    const int size = font[0], width = font[1], height = font[2];
    const uint8_t* glyph = font + FontHeader + (static_cast<uint8_t>(c) - FirstCode) * size;
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++) {
            const uint8_t band = glyph[(row / 8) * width + column];
            if (!(band >> (row % 8) & 1))
                continue;
            for (int dy = 0; dy < Scale; dy++)
                for (int dx = 0; dx < Scale; dx++)
                    LCD_PutPixel(static_cast<uint8_t>(x + column * Scale + dx),
                                 static_cast<uint8_t>(y + row * Scale + dy), 1);
        }
}

void DrawBigText(uint8_t x, uint8_t y, const char* text)
{
    const int advance = font_terminal_12x16[1] * Scale;
    for (; *text; text++, x = static_cast<uint8_t>(x + advance))
        DrawBigChar(x, y, *text);
}

void DrawClock(const std::tm& now)
{
    char text[32];
    LCD_ClearScreen();

    std::strftime(text, sizeof text, "%H:%M", &now);
    DrawBigText(4, 0, text);

    LCD_SetFont(FontDate);
    std::strftime(text, sizeof text, "%a %d %b %Y", &now);
    LCD_PrintXY(4, 34, text);

    // The seconds: a frame, filled from the left, two pixels a second.
    LCD_SetPenColor(1);
    LCD_SetFillColor(0);
    LCD_DrawRect(3, 54, 124, 62, 1);
    if (now.tm_sec > 0) {
        LCD_SetFillColor(1);
        LCD_DrawRect(5, 56, static_cast<uint8_t>(4 + now.tm_sec * 2), 60, 0);
    }
}

} // namespace

int main()
{
    std::puts("Tovanel clock");
    std::fflush(stdout);
    if (!TovanelHwInit()) {
        std::puts("clock: no access to the GPIO block (run it as a user of the gpio group)");
        return 1;
    }
    LCD_Init();
    uint8_t light = 1;
    SetBacklight(light);

    std::time_t shown = -1;
    for (;;) {
        UpdateButtons();
        if (ButtonPressed & ButtonLight) {
            light = !light;
            SetBacklight(light);
        }
        const std::time_t now = std::time(nullptr);
        if (now != shown) {
            DrawClock(*std::localtime(&now));
            LCD_WriteFramebuffer();
            shown = now;
        }
        SleepMs(PollMs);
    }
}
