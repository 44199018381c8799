// RP1's driver on a buffer in place of the block, through the board's own
// set-up, writes and polls: this executable's bcm2835 calls are RP1's.
#include "board/board.h"
#include "pi/rp1.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace rp1 = pi::rp1;

// The layout as RP1's registers have it, in bytes, written out here again
// so that a wrong offset of the driver's shows.
constexpr size_t CtrlByte(uint8_t pin) { return 8 * size_t{pin} + 4; }
constexpr size_t PadByte(uint8_t pin) { return 0x20000 + 4 + 4 * size_t{pin}; }
constexpr size_t OutByte = 0x10000, OeByte = 0x10004, SyncInByte = 0x10008;
constexpr size_t XorAlias = 0x1000, SetAlias = 0x2000, ClrAlias = 0x3000;
constexpr uint32_t SysRio = 5, Null = 0x1f;
constexpr uint32_t OutputDisable = 0x80, InputEnable = 0x40, PullUp = 0x08, PullDown = 0x04;

// An alias word that no store has reached: no single bit, so that a
// read-modify-write of an alias shows as well as a store to another one.
constexpr uint32_t Unwritten = 0xa5a5a5a5;

bool IsAliasByte(size_t byte)
{
    const size_t inBlock = byte % 0x10000;
    return inBlock >= XorAlias && inBlock < ClrAlias + 0x1000;
}

// The block before the program: every register holds a value of its own,
// and each bit that the set-up must change starts the other way: every pin
// NULL, its pad's output disabled, its input not enabled, its pull down.
std::vector<uint32_t> Reset()
{
    std::vector<uint32_t> words(rp1::BlockWords);
    for (size_t i = 0; i < words.size(); i++)
        words[i] = IsAliasByte(4 * i) ? Unwritten : static_cast<uint32_t>(0x9e3779b9u * (i + 1));
    for (uint8_t pin = 0; pin < 28; pin++) {
        words[CtrlByte(pin) / 4] |= Null;
        uint32_t& pad = words[PadByte(pin) / 4];
        pad = (pad | OutputDisable | PullDown) & ~(InputEnable | PullUp);
    }
    return words;
}

// A store into a register's XOR, SET or CLR alias acts on the register, as
// RP1 does, once each call returns (no call stores twice into one alias).
struct Block {
    std::vector<uint32_t> words = Reset();
    void settle()
    {
        for (size_t byte = 0; byte < rp1::BlockBytes; byte += 4) {
            if (!IsAliasByte(byte) || words[byte / 4] == Unwritten)
                continue;
            const size_t alias = byte % 0x10000 / 0x1000 * 0x1000;
            uint32_t& reg = words[(byte - alias) / 4];
            const uint32_t bits = words[byte / 4];
            reg = alias == XorAlias ? reg ^ bits : alias == SetAlias ? reg | bits : reg & ~bits;
            words[byte / 4] = Unwritten;
        }
    }
    volatile uint32_t* base() { return words.data(); }
};

Block* Active;

// What differs from the expected image, word by word, named.
std::string Differences(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual)
{
    std::string out;
    for (size_t i = 0; i < expected.size(); i++)
        if (expected[i] != actual[i]) {
            char line[80];
            std::snprintf(line, sizeof line, "byte 0x%05zx: expected 0x%08x, found 0x%08x\n", 4 * i,
                          static_cast<unsigned>(expected[i]), static_cast<unsigned>(actual[i]));
            out += line;
        }
    return out;
}

} // namespace

// The seven calls as the Pi 5's program makes them, on the active block.
extern "C" int bcm2835_init()
{
    return 1;
}
extern "C" void bcm2835_gpio_fsel(uint8_t pin, uint8_t mode)
{
    rp1::GpioFsel(Active->base(), pin, mode);
    Active->settle();
}
extern "C" void bcm2835_gpio_set_pud(uint8_t pin, uint8_t pud)
{
    rp1::GpioSetPud(Active->base(), pin, pud);
    Active->settle();
}
extern "C" void bcm2835_gpio_set(uint8_t pin)
{
    rp1::GpioSet(Active->base(), pin);
}
extern "C" void bcm2835_gpio_clr(uint8_t pin)
{
    rp1::GpioClr(Active->base(), pin);
}
extern "C" uint8_t bcm2835_gpio_lev(uint8_t pin)
{
    return rp1::GpioLev(Active->base(), pin);
}
extern "C" void bcm2835_delay(unsigned int) {}

namespace {

struct Rp1Driver : ::testing::Test {
    Block block;
    void SetUp() override { Active = &block; }
};

TEST_F(Rp1Driver, SetUpMakesTheSixOutputsAndFivePulledUpInputsAndTouchesNothingElse)
{
    ASSERT_EQ(TovanelHwInit(), 1);
    std::vector<uint32_t> expected = Reset();
    struct Pin {
        uint8_t gpio;
        bool output;
    };
    const Pin pins[] = {
        {PinLcdData, true},    {PinLcdClock, true},   {PinLcdReset, true},   {PinLcdSelect, true},
        {PinLcdA0, true},      {PinBacklight, true},  {PinButton[0], false}, {PinButton[1], false},
        {PinButton[2], false}, {PinButton[3], false}, {PinButton[4], false},
    };
    for (const Pin& p : pins) {
        uint32_t& ctrl = expected[CtrlByte(p.gpio) / 4];
        ctrl = (ctrl & ~0x1fu) | SysRio;
        uint32_t& pad = expected[PadByte(p.gpio) / 4];
        pad = (pad & ~OutputDisable) | InputEnable;
        if (!p.output)
            pad = (pad & ~PullDown) | PullUp;
        uint32_t& oe = expected[OeByte / 4];
        oe = p.output ? oe | (1u << p.gpio) : oe & ~(1u << p.gpio);
    }
    EXPECT_EQ(Differences(expected, block.words), "");
}

TEST_F(Rp1Driver, APinWriteIsOneStoreOfItsBitIntoOutsSetOrClrAlias)
{
    const struct {
        const char* name;
        void (*write)(uint8_t);
        size_t alias;
    } writes[] = {{"set", &bcm2835_gpio_set, SetAlias}, {"clr", &bcm2835_gpio_clr, ClrAlias}};
    for (const auto& w : writes)
        for (uint8_t pin : {PinLcdData, PinLcdClock, PinLcdReset, PinLcdSelect, PinLcdA0, PinBacklight}) {
            block.words = Reset();
            w.write(pin);
            std::vector<uint32_t> expected = Reset();
            expected[(OutByte + w.alias) / 4] = 1u << pin;
            EXPECT_EQ(Differences(expected, block.words), "") << w.name << " of GPIO " << int{pin};
        }
}

TEST_F(Rp1Driver, AButtonReadsLowFromItsBitOfSyncIn)
{
    ASSERT_EQ(TovanelHwInit(), 1);
    uint32_t buttons = 0;
    for (uint8_t pin : PinButton)
        buttons |= 1u << pin;
    const struct {
        uint32_t low; // SYNC_IN's bits that read low
        uint8_t held;
    } cases[] = {
        {0, 0x00},
        {1u << PinButton[0], 0x01},
        {1u << PinButton[2], 0x04},
        {(1u << PinButton[1]) | (1u << PinButton[4]), 0x12},
        {0xffffffffu, 0x1f},
        {~buttons, 0x00},
    };
    for (const auto& c : cases) {
        block.words[SyncInByte / 4] = ~c.low;
        const std::vector<uint32_t> before = block.words;
        UpdateButtons();
        EXPECT_EQ(Button, c.held) << std::hex << "SYNC_IN low at 0x" << c.low;
        EXPECT_EQ(Differences(before, block.words), "") << "a poll stores nothing";
    }
}

TEST_F(Rp1Driver, PinsBeyondBankZeroAreLeftAlone)
{
    for (uint8_t pin : {28, 31, 32, 53}) {
        bcm2835_gpio_fsel(pin, BCM2835_GPIO_FSEL_OUTP);
        bcm2835_gpio_set_pud(pin, BCM2835_GPIO_PUD_UP);
        bcm2835_gpio_set(pin);
        bcm2835_gpio_clr(pin);
        EXPECT_EQ(bcm2835_gpio_lev(pin), 0) << int{pin};
    }
    EXPECT_EQ(Differences(Reset(), block.words), "");
}

} // namespace
