// The GPIO of RP1, the I/O chip of the Pi 5, Pi 500 and Compute Module 5,
// through the register block that /dev/gpiomem0 maps: the bcm2835 calls'
// meaning on it. Every function takes the block's base, so that a test can
// hand it a buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pi::rp1 {

// The map of /dev/gpiomem0.
constexpr size_t BlockBytes = 0x30000;
constexpr size_t BlockWords = BlockBytes / sizeof(uint32_t);

// The header's GPIO 0 to 27 are bank 0's; every function ignores other pins.
constexpr uint8_t Bank0Pins = 28;

// Word offsets into the block.
namespace reg {
constexpr size_t IoBank0 = 0x00000 / 4;   // per GPIO n: STATUS, CTRL
constexpr size_t SysRio0 = 0x10000 / 4;   // OUT, OE, SYNC_IN: bit n is GPIO n
constexpr size_t PadsBank0 = 0x20000 / 4; // the bank's voltage select, then a pad per GPIO
// Every register's atomic aliases, from the register.
constexpr size_t Xor = 0x1000 / 4;
constexpr size_t Set = 0x2000 / 4;
constexpr size_t Clr = 0x3000 / 4;

constexpr size_t Out = SysRio0 + 0;
constexpr size_t OutputEnable = SysRio0 + 1;
constexpr size_t SyncIn = SysRio0 + 2;
constexpr size_t Ctrl(uint8_t pin) { return IoBank0 + 2 * size_t{pin} + 1; }
constexpr size_t Pad(uint8_t pin) { return PadsBank0 + 1 + size_t{pin}; }
} // namespace reg

// CTRL's FUNCSEL field.
constexpr uint32_t FuncselMask = 0x1f;
constexpr uint32_t FuncselSysRio = 5; // a plain GPIO, driven by SYS_RIO
constexpr uint32_t FuncselNull = 0x1f;

// Pad register bits.
constexpr uint32_t PadOutputDisable = 1u << 7;
constexpr uint32_t PadInputEnable = 1u << 6;
constexpr uint32_t PadPullUp = 1u << 3;
constexpr uint32_t PadPullDown = 1u << 2;

// Set-up, with the bcm2835 calls' numbers: mode 0 input, 1 output (no
// other function is driven here); pud 0 off, 1 down, 2 up.
void GpioFsel(volatile uint32_t* block, uint8_t pin, uint8_t mode);
void GpioSetPud(volatile uint32_t* block, uint8_t pin, uint8_t pud);

// A write is one store into OUT's SET or CLR alias, never a load: RP1 sits
// behind PCIe, where stores are posted but a load waits for the round trip.
inline void GpioSet(volatile uint32_t* block, uint8_t pin)
{
    if (pin < Bank0Pins)
        block[reg::Out + reg::Set] = 1u << pin;
}

inline void GpioClr(volatile uint32_t* block, uint8_t pin)
{
    if (pin < Bank0Pins)
        block[reg::Out + reg::Clr] = 1u << pin;
}

// One load of the synchronised input: 1 high, 0 low.
inline uint8_t GpioLev(const volatile uint32_t* block, uint8_t pin)
{
    if (pin >= Bank0Pins)
        return 0;
    return static_cast<uint8_t>((block[reg::SyncIn] >> pin) & 1u);
}

} // namespace pi::rp1
