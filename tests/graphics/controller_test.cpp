// The controller driver's bytes on the pins and their effect on the
// emulated controller.
#include "board/board.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The program's geometry (graphics/lcd.h) and the virtual board's
// (sim/sim.h) are written apart on purpose; they must agree. The column
// offset and the RAM's width are held by the upload's tests below.
static_assert(LcdColumns == sim::PanelColumns && LcdRows == sim::PanelRows && LcdPages == sim::PanelPages);
static_assert(LcdFramebufferBytes == sim::GlassBytes);

using test::cmd;
using test::dat;
using test::Framed;

// Tests start from a freshly powered board with the hardware layer initialised but LCD_Init not
// yet run, so those that look at the glass call it themselves.
class Driver : public testing::Test {
protected:
    void SetUp() override
    {
        test::power_on();
        ASSERT_EQ(TovanelHwInit(), 1);
        // Recording is switched on last, so the trace holds none of the set-up's pin activity and
        // tests can compare it from its first entry.
        sim::record(true);
    }
    static std::vector<Framed> sent() { return test::framed_bytes(sim::trace()); }
};

TEST_F(Driver, CommandAndDataFraming)
{
    lcd_write_cmd(0xAF);
    lcd_write_data(0x5A);
    lcd_write_data(0x00);
    // A byte costs 75 trace entries, command or data, so three give 225; stray pin calls fail here
    // even if the decoded bytes still match.
    EXPECT_EQ(sim::trace().size(), 3 * 75u);
    EXPECT_EQ(sent(), (std::vector<Framed>{cmd(0xAF), dat(0x5A), dat(0x00)}));
}

TEST_F(Driver, Addressing)
{
    // The commands carry the column's low nibble, 0x10 plus its high nibble, and 0xB0 plus the
    // page, with the column sent as x + 4. For x = 127 that is 131 = 0x83, giving 0x03 and 0x18;
    // for x = 12 it is 16 = 0x10, giving 0x00 and 0x11.
    struct {
        uint8_t x, page;
        uint8_t bytes[3];
    } cases[] = {
        {0, 0, {0x04, 0x10, 0xB0}},
        {127, 7, {0x03, 0x18, 0xB7}},
        {12, 3, {0x00, 0x11, 0xB3}},
        {252, 9, {0x00, 0x10, 0xB1}}, // column wraps to 0, page 9 is page 1
    };
    for (const auto& c : cases) {
        sim::clear_trace();
        lcd_set_xy(c.x, c.page);
        EXPECT_EQ(sent(), (std::vector<Framed>{cmd(c.bytes[0]), cmd(c.bytes[1]), cmd(c.bytes[2])}))
            << int(c.x) << "," << int(c.page);
    }
}

TEST_F(Driver, ContrastValueGoesOutUnchanged)
{
    // The value is itself framed as a command, not as data, and the ends of the range show that
    // nothing clamps it.
    for (uint8_t value : {0, 20, 70, 255}) {
        sim::clear_trace();
        LCD_SetContrast(value);
        EXPECT_EQ(sent(), (std::vector<Framed>{cmd(0x81), cmd(value)})) << int(value);
    }
    LCD_SetContrast(12);
    EXPECT_EQ(sim::contrast(), 12);
}

TEST_F(Driver, UploadIsPageByPage)
{
    std::mt19937 random(7);
    for (uint8_t& byte : framebuffer)
        byte = static_cast<uint8_t>(random());
    LCD_WriteFramebuffer();
    const std::vector<Framed> bytes = sent();
    // A page takes 3 address commands and 128 data bytes, so the picture is 8 * 131 = 1048 bytes
    // and page 2 starts at byte 262.
    ASSERT_EQ(bytes.size(), 1048u);
    for (int page = 0; page < 8; page++) {
        const Framed* block = &bytes[page * 131];
        EXPECT_EQ(block[0], cmd(0x04));
        EXPECT_EQ(block[1], cmd(0x10));
        EXPECT_EQ(block[2], cmd(static_cast<uint8_t>(0xB0 + page)));
        // The framebuffer runs down a column first while the upload runs along a page, so
        // consecutive data bytes lie 8 apart in memory: column 5 of page 2 is framebuffer[42].
        for (int x = 0; x < 128; x++)
            ASSERT_EQ(block[3 + x], dat(framebuffer[x * 8 + page])) << "page " << page << " column " << x;
    }
}

TEST_F(Driver, UploadShowsTheFramebufferOnTheGlass)
{
    LCD_Init();
    std::mt19937 random(11);
    for (int frame = 0; frame < 3; frame++) {
        for (uint8_t& byte : framebuffer)
            byte = static_cast<uint8_t>(random());
        const auto before = test::framebuffer_bytes();
        LCD_WriteFramebuffer();
        EXPECT_EQ(test::framebuffer_bytes(), before); // only read
        const auto glass = sim::glass();
        EXPECT_TRUE(std::equal(glass.begin(), glass.end(), framebuffer));
        for (int x = 0; x < LcdColumns; x++)
            for (int page = 0; page < LcdPages; page++)
                ASSERT_EQ(sim::lcd().ram[page][x + sim::GlassColumnOffset], framebuffer[x * LcdPages + page]);
    }
    EXPECT_EQ(sim::lcd().faults.total(), 0u);
    EXPECT_EQ(sim::pin_faults(), sim::PinFaults{}) << "every line written is an output";
    // LCD_Init uploads one blank picture and the loop adds three.
    EXPECT_EQ(sim::lcd().frames, 4u);
}

TEST_F(Driver, ClearWithoutUploadLeavesTheGlass)
{
    LCD_Init();
    LCD_PutPixel(5, 5, 1);
    LCD_WriteFramebuffer();
    // This changes the framebuffer alone; the glass keeps the last uploaded picture.
    LCD_ClearScreen();
    EXPECT_TRUE(sim::glass_pixel(5, 5));
}

TEST_F(Driver, InitResetsThenSendsItsSequenceAndABlankPicture)
{
    // Starts all dark, so the zero data bytes below show that LCD_Init clears the framebuffer
    // before it uploads.
    test::fill_framebuffer(0xFF);
    LCD_Init();
    const auto& trace = sim::trace();
    using sim::Call;
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], (sim::TraceEntry{Call::Clr, PinLcdReset, 0}));
    EXPECT_EQ(trace[1], (sim::TraceEntry{Call::Delay, 0, 50}));
    EXPECT_EQ(trace[2], (sim::TraceEntry{Call::Set, PinLcdReset, 0}));
    EXPECT_EQ(trace[3], (sim::TraceEntry{Call::Delay, 0, 200}));

    const std::vector<Framed> bytes = test::framed_bytes(trace, 4);
    const std::vector<Framed> init = test::framed_init();
    ASSERT_EQ(bytes.size(), init.size() + 1048);
    EXPECT_TRUE(std::equal(init.begin(), init.end(), bytes.begin()));
    int data = 0;
    // After the init sequence the commands are page addresses and are skipped; the 8 * 128 data
    // bytes must be zero.
    for (size_t i = init.size(); i < bytes.size(); i++)
        if (bytes[i].data) {
            EXPECT_EQ(bytes[i].byte, 0);
            data++;
        }
    EXPECT_EQ(data, 1024);
    EXPECT_EQ(test::count_pixels(), 0);

    // The controller was reset once and is on, blank, at contrast 8, and
    // took every byte.
    const sim::Controller& lcd = sim::lcd();
    EXPECT_EQ(lcd.hw_resets, 1u);
    EXPECT_TRUE(lcd.display_on);
    EXPECT_EQ(lcd.volume, 8);
    EXPECT_EQ(lcd.power, 7);
    EXPECT_EQ(lcd.faults.total(), 0u);
    const auto glass = sim::glass();
    EXPECT_TRUE(std::all_of(glass.begin(), glass.end(), [](uint8_t b) { return b == 0; }));
}

} // namespace
