// The ST7565/UC1701 command set, one row a command as the datasheets list
// them: the bits that tell the command, its name, where its value sits and
// what it changes. The emulated controller decodes every command byte by
// this table alone; whatever shows what the controller took (the bus log)
// names it by the row the controller decoded, and tests name the command
// bytes they send or expect by it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace sim {

// Where a command's value sits.
enum class Operand : uint8_t {
    None,     // nowhere: the byte says it all
    Low,      // in the bits the mask leaves out, a number
    Next,     // in the next command byte, a number
    NextBits, // in the next command byte, a set of bits
};

// What the controller does with a command.
enum class Effect : uint8_t {
    Nothing, // nothing the glass shows
    ColumnLow, ColumnHigh, Page, StartLine,
    SegmentNormal, SegmentReversed, CommonNormal, CommonReversed,
    ShowRam, AllPixelsOn, DisplayNormal, DisplayInverse, DisplayOff, DisplayOn,
    Bias1_9, Bias1_7, PowerControl, ResistorRatio, Volume, ProgramControl,
    ReadModifyWriteStart, ReadModifyWriteEnd, SoftwareReset,
};

struct Command {
    uint8_t mask;  // the bits that tell the command
    uint8_t value; // and what they hold
    const char* name;
    Operand operand;
    Effect effect;

    constexpr bool matches(uint8_t byte) const { return (byte & mask) == value; }
    // A two-byte command: the next command byte is its value, not a command.
    constexpr bool has_parameter() const { return operand == Operand::Next || operand == Operand::NextBits; }
};

inline constexpr Command CommandSet[] = {
    // mask value  name                          operand            effect
    {0xF0, 0x00, "column low",                   Operand::Low,      Effect::ColumnLow},
    {0xF0, 0x10, "column high",                  Operand::Low,      Effect::ColumnHigh},
    {0xF8, 0x20, "resistor ratio",               Operand::Low,      Effect::ResistorRatio},
    {0xF8, 0x28, "power control",                Operand::Low,      Effect::PowerControl}, // booster 4, regulator 2, follower 1
    {0xC0, 0x40, "start line",                   Operand::Low,      Effect::StartLine},
    {0xFF, 0x81, "electronic volume",            Operand::Next,     Effect::Volume},
    {0xFF, 0xA0, "segment direction normal",     Operand::None,     Effect::SegmentNormal},
    {0xFF, 0xA1, "segment direction reversed",   Operand::None,     Effect::SegmentReversed},
    {0xFF, 0xA2, "bias 1/9",                     Operand::None,     Effect::Bias1_9},
    {0xFF, 0xA3, "bias 1/7",                     Operand::None,     Effect::Bias1_7},
    {0xFF, 0xA4, "all pixels from RAM",          Operand::None,     Effect::ShowRam},
    {0xFF, 0xA5, "all pixels on",                Operand::None,     Effect::AllPixelsOn},
    {0xFF, 0xA6, "display normal",               Operand::None,     Effect::DisplayNormal},
    {0xFF, 0xA7, "display inverse",              Operand::None,     Effect::DisplayInverse},
    {0xFF, 0xAC, "static indicator off",         Operand::None,     Effect::Nothing},
    {0xFF, 0xAD, "static indicator on",          Operand::Next,     Effect::Nothing},
    {0xFF, 0xAE, "display off",                  Operand::None,     Effect::DisplayOff},
    {0xFF, 0xAF, "display on",                   Operand::None,     Effect::DisplayOn},
    {0xF0, 0xB0, "page",                         Operand::Low,      Effect::Page}, // 9..15: no such page
    {0xF8, 0xC0, "common direction normal",      Operand::None,     Effect::CommonNormal},
    {0xF8, 0xC8, "common direction reversed",    Operand::None,     Effect::CommonReversed},
    {0xFF, 0xE0, "read-modify-write start",      Operand::None,     Effect::ReadModifyWriteStart},
    {0xFF, 0xE2, "reset",                        Operand::None,     Effect::SoftwareReset},
    {0xFF, 0xE3, "no operation",                 Operand::None,     Effect::Nothing},
    {0xFF, 0xEE, "read-modify-write end",        Operand::None,     Effect::ReadModifyWriteEnd},
    {0xFF, 0xF8, "booster ratio",                Operand::Next,     Effect::Nothing},
    {0xFF, 0xFA, "advanced program control",     Operand::NextBits, Effect::ProgramControl},
    {0xFF, 0xFB, "advanced program control 1",   Operand::NextBits, Effect::Nothing},
    {0xFE, 0xFE, "test",                         Operand::NextBits, Effect::Nothing},
};

// The row a command byte matches; nullptr for a byte that is no command
// (the chip takes it as a no-op).
constexpr const Command* find_command(uint8_t byte)
{
    for (const Command& command : CommandSet)
        if (command.matches(byte))
            return &command;
    return nullptr;
}

// A byte is one command at most.
constexpr bool rows_are_apart()
{
    for (int byte = 0; byte < 256; byte++) {
        int rows = 0;
        for (const Command& command : CommandSet)
            rows += command.matches(static_cast<uint8_t>(byte));
        if (rows > 1)
            return false;
    }
    return true;
}
static_assert(rows_are_apart(), "a byte matches two rows of the command set");

[[noreturn]] inline void no_such_command(std::string_view name, unsigned value)
{
    std::fprintf(stderr, "sim: no command \"%.*s\" with the value %u in the command set\n",
                 static_cast<int>(name.size()), name.data(), value);
    std::abort();
}

// The row of that name. A name not in the table does not compile where the
// call is a constant, and ends the process otherwise.
constexpr const Command& command_named(std::string_view name)
{
    for (const Command& command : CommandSet)
        if (name == command.name)
            return command;
    no_such_command(name, 0);
}

// The command byte of that name, with value in the bits its mask leaves
// out: command_byte("page", 3) is 0xB3. For the bytes that tests send and
// expect; a value that does not fit fails as an unknown name does.
constexpr uint8_t command_byte(std::string_view name, uint8_t value = 0)
{
    const Command& command = command_named(name);
    if (value & command.mask)
        no_such_command(name, value);
    return static_cast<uint8_t>(command.value | value);
}

} // namespace sim
