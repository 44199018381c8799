// Every drawing operation, in any order, with any arguments and any pen,
// fill and font state. Each input is a program: an operation code, then the
// operation's argument bytes (see Run). What must hold:
// - no drawing call stores anywhere but in the framebuffer (or on the stack),
//   checked store by store (store_guard.h), and none changes the drawing
//   state;
// - every call ends (libFuzzer's -timeout);
// - bitmaps and text are drawn opaque: afterwards the framebuffer equals the
//   one before with every on-glass pixel of their cells taken from the bits
//   of their tables, and nothing else changed.
#include "fuzz/input.h"
#include "fuzz/store_guard.h"
#include "graphics/lcd.h"
#include "tests/support/text_reference.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using test::Picture;

Picture Current()
{
    Picture p;
    std::memcpy(p.data(), framebuffer, p.size());
    return p;
}

// The opaque rule, pixel by pixel, as the tests paint it.
Picture BitmapReference(Picture p, uint8_t x, uint8_t y, const uint8_t* bitmap)
{
    test::paint_bitmap(p, bitmap, x, y);
    return p;
}

Picture TextReference(Picture p, uint8_t x, uint8_t y, const uint8_t* text)
{
    test::paint_text(p, FontNumber, x, y, text);
    return p;
}

[[noreturn]] void Fail(const char* what, int op)
{
    std::fprintf(stderr, "drawing: operation %d: %s (pen %d, fill %d, font %d)\n", op, what, PenColor, FillColor,
                 FontNumber);
    std::abort();
}

// One drawing call under the store watch; the drawing state must come out
// as it went in.
template <typename Draw>
void Watched(int op, Draw draw)
{
    const int8_t pen = PenColor, fill = FillColor, font = FontNumber;
    fuzz::arm_stores(framebuffer, sizeof framebuffer);
    draw();
    fuzz::disarm_stores();
    if (PenColor != pen || FillColor != fill || FontNumber != font)
        Fail("drawing state changed", op);
}

void DrawBitmap(int op, uint8_t x, uint8_t y, const uint8_t* bitmap)
{
    const Picture expected = BitmapReference(Current(), x, y, bitmap);
    Watched(op, [&] { LCD_DrawBitmap(x, y, bitmap); });
    if (Current() != expected)
        Fail("bitmap not drawn opaque", op);
}

// A bitmap of any size with its data from the input; a table is always
// complete, the data padded with zeros where the input ends.
uint8_t Bitmap[2 + 255 * 32];
uint8_t Text[64];

void Run(fuzz::Input& in)
{
    const int op = in.byte() % 13;
    switch (op) {
    case 0: LCD_SetPenColor(in.signed_byte()); break;
    case 1: LCD_SetFillColor(in.signed_byte()); break;
    case 2: LCD_SetFont(in.signed_byte()); break;
    case 3: std::memset(framebuffer, in.byte(), sizeof framebuffer); break; // a background
    case 4: Watched(op, [] { LCD_ClearScreen(); }); break;
    case 5: {
        const uint8_t x = in.byte(), y = in.byte(), color = in.byte();
        Watched(op, [&] { LCD_PutPixel(x, y, color); });
        break;
    }
    case 6: {
        const uint8_t x0 = in.byte(), y0 = in.byte(), x1 = in.byte(), y1 = in.byte();
        Watched(op, [&] { LCD_DrawLine(x0, y0, x1, y1); });
        break;
    }
    case 7: {
        const uint8_t x = in.byte(), y = in.byte(), r = in.byte();
        Watched(op, [&] { LCD_DrawCircle(x, y, r); });
        break;
    }
    case 8: {
        const uint16_t x = in.word(), y = in.word();
        const uint8_t rx = in.byte(), ry = in.byte();
        Watched(op, [&] { LCD_DrawEllipse(x, y, rx, ry); });
        break;
    }
    case 9: {
        const uint8_t x0 = in.byte(), y0 = in.byte(), x1 = in.byte(), y1 = in.byte(), w = in.byte();
        Watched(op, [&] { LCD_DrawRect(x0, y0, x1, y1, w); });
        break;
    }
    case 10: {
        const uint8_t x = in.byte(), y = in.byte();
        Bitmap[0] = in.byte();
        Bitmap[1] = in.byte();
        const int size = Bitmap[0] * ((Bitmap[1] + 7) / 8);
        for (int k = 0; k < size; k++)
            Bitmap[2 + k] = in.byte();
        DrawBitmap(op, x, y, Bitmap);
        break;
    }
    case 11: {
        const uint8_t x = in.byte(), y = in.byte();
        const uint8_t* bitmap = in.byte() & 1 ? bmp_men : bmp_raspi;
        DrawBitmap(op, x, y, bitmap);
        break;
    }
    case 12: {
        const uint8_t x = in.byte(), y = in.byte();
        const int length = in.byte() % sizeof Text;
        for (int k = 0; k < length; k++)
            Text[k] = in.byte();
        Text[length] = 0;
        const Picture expected = TextReference(Current(), x, y, Text);
        Watched(op, [&] { LCD_PrintXY(x, y, Text); });
        if (Current() != expected)
            Fail("text not drawn opaque", op);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LCD_SetPenColor(0);
    LCD_SetFillColor(0);
    LCD_SetFont(0);
    LCD_ClearScreen();
    fuzz::Input in(data, size);
    while (in.more())
        Run(in);
    return 0;
}
