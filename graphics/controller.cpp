// Driver of the ST7565/UC1701-family controller: framing, addressing,
// initialisation, contrast and the upload. The link is write-only.
#include "board/board.h"
#include "graphics/lcd.h"

#include <bcm2835.h>

namespace {

// Command bytes, as the datasheet names them.
constexpr uint8_t CmdColumnLow = 0x00;  // + low nibble of the column address
constexpr uint8_t CmdColumnHigh = 0x10; // + high nibble
constexpr uint8_t CmdPage = 0xB0;       // + page 0..7
constexpr uint8_t CmdVolume = 0x81;     // electronic volume; the value follows

// The controller's display RAM is RamColumns wide; the panel's LcdColumns
// segments sit at column addresses ColumnOffset..RamColumns - 1.
constexpr int RamColumns = 132;
constexpr uint8_t ColumnOffset = 4;
static_assert(ColumnOffset + LcdColumns == RamColumns);

// Power-up sequence; parameter bytes of two-byte commands are sent, and
// framed, like any other command byte.
constexpr uint8_t InitSequence[] = {
    0xE2,             // reset
    0x40,             // display start line 0
    0xA1,             // segment direction reversed
    0xC0,             // common direction normal
    0xA4,             // all pixels on: off, show the RAM
    0xA6,             // normal display: set bit = dark
    0xA2,             // bias 1/9
    0x2F,             // power control: booster, regulator, follower on
    0x27,             // regulator resistor ratio 7
    CmdVolume, 0x08,  // electronic volume 8
    0xFA, 0x90,       // advanced program control: temperature compensation, no wrap-around
    0xAF,             // display on
};

constexpr uint32_t ResetPulseMs = 50;
constexpr uint32_t ResetRecoveryMs = 200;

} // namespace

void lcd_write_cmd(uint8_t byte)
{
    bcm2835_gpio_clr(PinLcdSelect);
    bcm2835_gpio_clr(PinLcdA0);
    SpiPutc(byte);
    bcm2835_gpio_set(PinLcdSelect);
}

void lcd_write_data(uint8_t byte)
{
    bcm2835_gpio_clr(PinLcdSelect);
    bcm2835_gpio_set(PinLcdA0);
    SpiPutc(byte);
    bcm2835_gpio_set(PinLcdSelect);
}

void lcd_set_xy(uint8_t x, uint8_t page)
{
    const uint8_t column = static_cast<uint8_t>(x + ColumnOffset);
    lcd_write_cmd(CmdColumnLow | (column & 0x0F));
    lcd_write_cmd(CmdColumnHigh | (column >> 4));
    lcd_write_cmd(CmdPage | (page & 7));
}

void LCD_SetContrast(uint8_t value)
{
    lcd_write_cmd(CmdVolume);
    lcd_write_cmd(value);
}

void LCD_Init()
{
    bcm2835_gpio_clr(PinLcdReset);
    SleepMs(ResetPulseMs);
    bcm2835_gpio_set(PinLcdReset);
    SleepMs(ResetRecoveryMs);

    for (uint8_t byte : InitSequence)
        lcd_write_cmd(byte);

    LCD_ClearScreen();
    LCD_WriteFramebuffer();
}

void LCD_WriteFramebuffer()
{
    // The framebuffer is stored column by column, the controller is filled
    // page by page: read with a stride of LcdPages.
    for (uint8_t page = 0; page < LcdPages; page++) {
        lcd_set_xy(0, page);
        for (int x = 0; x < LcdColumns; x++)
            lcd_write_data(framebuffer[x * LcdPages + page]);
    }
}
