// The LCD controller on the board's lines: the serial decoder and the
// ST7565/UC1701 command set (command_set.h) over its display RAM.
#include "sim/sim.h"
#include "sim/board/wiring.h"

namespace sim {
namespace {

constexpr uint8_t LastColumn = ColumnCount - 1;
constexpr uint8_t LastPicturePage = 7;
constexpr uint8_t VolumeBits = 0x3F; // a larger value keeps its low 6 bits

// The serial input. Only the lines that decide something are kept: the
// data line is read at each rising clock edge, falling edges do nothing.
// The bits of a byte shift in under a marker bit, which reaches bit 8 with
// the byte's last bit: no separate bit count.
constexpr uint16_t Empty = 1;
constexpr uint16_t Full = 0x100;

struct Link {
    bool select = true, a0 = true;
    bool listening = false; // selected and out of reset: rising edges shift
    uint16_t shift = Empty;
};

struct Hidden {
    Link link;
    const Command* awaiting = nullptr; // a two-byte command waiting for its value
    bool rmw = false;
    uint8_t rmw_column = 0;
    uint64_t frames_tick = 0;    // the tick of the frames counted below
    uint32_t frames_in_tick = 0; // pictures completed since it began
    SleeplessHook sleepless = nullptr;
};

constinit Controller Chip;
constinit Hidden State;
constinit ByteObserver Observer = nullptr;

void FrameCompleted()
{
    Chip.frames++;
    if (State.frames_tick != ticks()) {
        State.frames_tick = ticks();
        State.frames_in_tick = 0;
    }
    if (++State.frames_in_tick == SleeplessFrames && State.sleepless)
        State.sleepless();
}

void SoftwareReset()
{
    State.rmw = false;
    Chip.start_line = 0;
    Chip.column = 0;
    Chip.page = 0;
    Chip.com_reversed = false;
    Chip.ratio = 4;
    Chip.volume = 32;
}

void HardwareReset()
{
    SoftwareReset();
    State.awaiting = nullptr;
    Chip.seg_reversed = false;
    Chip.all_on = false;
    Chip.inverse = false;
    Chip.display_on = false;
    Chip.bias_1_7 = false;
    Chip.power = 0;
    Chip.apc = 0x90;
}

void Page(uint8_t page)
{
    if (page < PageCount)
        Chip.page = page;
    else
        Chip.faults.bad_page++; // the page stays as it was
}

// What a command does, with its value: the bits its mask leaves out, or its
// parameter byte.
void Apply(Effect effect, uint8_t value)
{
    switch (effect) {
    case Effect::Nothing: break;
    case Effect::ColumnLow: Chip.column = static_cast<uint8_t>((Chip.column & 0xF0) | value); break;
    case Effect::ColumnHigh: Chip.column = static_cast<uint8_t>(value << 4 | (Chip.column & 0x0F)); break;
    case Effect::Page: Page(value); break;
    case Effect::StartLine: Chip.start_line = value; break;
    case Effect::SegmentNormal: Chip.seg_reversed = false; break;
    case Effect::SegmentReversed: Chip.seg_reversed = true; break;
    case Effect::CommonNormal: Chip.com_reversed = false; break;
    case Effect::CommonReversed: Chip.com_reversed = true; break;
    case Effect::ShowRam: Chip.all_on = false; break;
    case Effect::AllPixelsOn: Chip.all_on = true; break;
    case Effect::DisplayNormal: Chip.inverse = false; break;
    case Effect::DisplayInverse: Chip.inverse = true; break;
    case Effect::DisplayOff: Chip.display_on = false; break;
    case Effect::DisplayOn: Chip.display_on = true; break;
    case Effect::Bias1_9: Chip.bias_1_7 = false; break;
    case Effect::Bias1_7: Chip.bias_1_7 = true; break;
    case Effect::PowerControl: Chip.power = value; break;
    case Effect::ResistorRatio: Chip.ratio = value; break;
    case Effect::Volume: Chip.volume = value & VolumeBits; break;
    case Effect::ProgramControl: Chip.apc = value; break;
    case Effect::ReadModifyWriteStart: State.rmw = true; State.rmw_column = Chip.column; break;
    case Effect::ReadModifyWriteEnd: if (State.rmw) Chip.column = State.rmw_column; State.rmw = false; break;
    case Effect::SoftwareReset: SoftwareReset(); break;
    }
}

TakenByte TakeCommand(uint8_t byte)
{
    Chip.commands.push(byte);
    if (const Command* command = State.awaiting) {
        State.awaiting = nullptr;
        Apply(command->effect, byte);
        return {false, byte, command, true};
    }
    const Command* command = find_command(byte);
    if (!command)
        Chip.faults.unknown_commands++; // the chip takes it as a no-op
    else if (command->has_parameter())
        State.awaiting = command;
    else
        Apply(command->effect, byte & ~command->mask);
    return {false, byte, command, false};
}

void TakeData(uint8_t byte)
{
    Chip.data_bytes++;
    // No wrap-around: past the last column the chip drops the byte.
    if (Chip.column > LastColumn) {
        Chip.faults.column_overflow++;
        return;
    }
    Chip.ram[Chip.page][Chip.column] = byte;
    if (Chip.page == LastPicturePage && Chip.column == LastColumn)
        FrameCompleted();
    Chip.column++;
}

void ByteTaken()
{
    Link& link = State.link;
    const uint8_t byte = static_cast<uint8_t>(link.shift);
    link.shift = Empty;
    // A0 counts as it stands at the byte's last edge.
    if (link.a0) {
        TakeData(byte);
        if (Observer)
            Observer({true, byte, nullptr, false});
        return;
    }
    const TakenByte taken = TakeCommand(byte);
    if (Observer)
        Observer(taken);
}

void Listen()
{
    State.link.listening = !State.link.select && !Chip.in_reset;
}

} // namespace

const Controller& lcd() { return Chip; }

uint8_t contrast() { return Chip.volume; }
void observe_bytes(ByteObserver observer) { Observer = observer; }
void on_sleepless(SleeplessHook hook) { State.sleepless = hook; }

namespace wiring {

void controller_power_on()
{
    Chip = Controller{};
    State = Hidden{};
}

void controller_line(uint8_t gpio, bool level)
{
    Link& link = State.link;
    switch (gpio) {
    case LineReset:
        Chip.in_reset = !level;
        if (!level) {
            Chip.hw_resets++;
            HardwareReset();
            link.shift = Empty;
        }
        break;
    case LineA0:
        link.a0 = level;
        break;
    case LineSelect:
        link.select = level;
        if (level && link.shift != Empty && !Chip.in_reset)
            Chip.faults.short_bytes++;
        link.shift = Empty;
        break;
    default:
        return;
    }
    Listen();
}

void clock_rise(bool data)
{
    Link& link = State.link;
    if (!link.listening) [[unlikely]] {
        // While reset is held the chip does not listen at all.
        if (!Chip.in_reset)
            Chip.faults.deselected_bits++;
        return;
    }
    link.shift = static_cast<uint16_t>(link.shift << 1 | data);
    if (link.shift & Full)
        ByteTaken();
}

} // namespace wiring
} // namespace sim
