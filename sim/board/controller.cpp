// The LCD controller on the board's lines: the serial decoder and the
// ST7565/UC1701 command set over 132 x 65 bits of display RAM.
#include "sim/sim.h"
#include "sim/board/wiring.h"

namespace sim {
namespace {

constexpr uint8_t ColumnCount = 132;
constexpr uint8_t PageCount = 9; // page 8 is the icon row
constexpr uint8_t LastColumn = ColumnCount - 1;
constexpr uint8_t LastPicturePage = 7;

// Two-byte commands: the byte after one of these is its parameter.
enum class Awaiting : uint8_t { Nothing, Volume, BoosterRatio, StaticIndicator, ProgramControl, OtherControl, Test };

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
    Awaiting awaiting = Awaiting::Nothing;
    bool rmw = false;
    uint8_t rmw_column = 0;
};

constinit Controller Chip;
constinit Hidden State;
constinit ByteObserver Observer = nullptr;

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
    State.awaiting = Awaiting::Nothing;
    Chip.seg_reversed = false;
    Chip.all_on = false;
    Chip.inverse = false;
    Chip.display_on = false;
    Chip.bias_1_7 = false;
    Chip.power = 0;
    Chip.apc = 0x90;
}

void Parameter(uint8_t byte)
{
    switch (State.awaiting) {
    case Awaiting::Volume:
        Chip.volume = byte & 0x3F;
        break;
    case Awaiting::ProgramControl:
        Chip.apc = byte;
        break;
    default: // booster ratio, static indicator, test: nothing on the glass
        break;
    }
    State.awaiting = Awaiting::Nothing;
}

bool SingleByteCommand(uint8_t byte)
{
    switch (byte) {
    case 0xA0: case 0xA1: Chip.seg_reversed = byte & 1; return true;
    case 0xA2: case 0xA3: Chip.bias_1_7 = byte & 1; return true;
    case 0xA4: case 0xA5: Chip.all_on = byte & 1; return true;
    case 0xA6: case 0xA7: Chip.inverse = byte & 1; return true;
    case 0xAE: case 0xAF: Chip.display_on = byte & 1; return true;
    case 0xAC: return true; // static indicator off
    case 0xE0: State.rmw = true; State.rmw_column = Chip.column; return true;
    case 0xEE: if (State.rmw) Chip.column = State.rmw_column; State.rmw = false; return true;
    case 0xE2: SoftwareReset(); return true;
    case 0xE3: return true; // no operation
    case 0x81: State.awaiting = Awaiting::Volume; return true;
    case 0xAD: State.awaiting = Awaiting::StaticIndicator; return true;
    case 0xF8: State.awaiting = Awaiting::BoosterRatio; return true;
    case 0xFA: State.awaiting = Awaiting::ProgramControl; return true;
    case 0xFB: State.awaiting = Awaiting::OtherControl; return true;
    case 0xFE: case 0xFF: State.awaiting = Awaiting::Test; return true;
    default: return false;
    }
}

void Command(uint8_t byte)
{
    Chip.commands.push(byte);
    if (State.awaiting != Awaiting::Nothing) {
        Parameter(byte);
        return;
    }
    const uint8_t low = byte & 0x0F;
    if (byte <= 0x0F)
        Chip.column = static_cast<uint8_t>((Chip.column & 0xF0) | low);
    else if (byte <= 0x1F)
        Chip.column = static_cast<uint8_t>(low << 4 | (Chip.column & 0x0F));
    else if (byte <= 0x27)
        Chip.ratio = byte & 7;
    else if (byte <= 0x2F)
        Chip.power = byte & 7;
    else if (byte >= 0x40 && byte <= 0x7F)
        Chip.start_line = byte & 0x3F;
    else if (byte >= 0xB0 && byte <= 0xBF) {
        if (low < PageCount)
            Chip.page = low;
        else
            Chip.faults.bad_page++; // the page stays as it was
    } else if (byte >= 0xC0 && byte <= 0xCF)
        Chip.com_reversed = byte & 0x08;
    else if (!SingleByteCommand(byte))
        Chip.faults.unknown_commands++; // the chip takes it as a no-op
}

void Data(uint8_t byte)
{
    Chip.data_bytes++;
    // No wrap-around: past the last column the chip drops the byte.
    if (Chip.column > LastColumn) {
        Chip.faults.column_overflow++;
        return;
    }
    Chip.ram[Chip.page][Chip.column] = byte;
    if (Chip.page == LastPicturePage && Chip.column == LastColumn)
        Chip.frames++;
    Chip.column++;
}

void ByteTaken()
{
    Link& link = State.link;
    const uint8_t byte = static_cast<uint8_t>(link.shift);
    link.shift = Empty;
    // A0 counts as it stands at the byte's last edge.
    if (link.a0)
        Data(byte);
    else
        Command(byte);
    if (Observer)
        Observer(link.a0, byte);
}

void Listen()
{
    State.link.listening = !State.link.select && !Chip.in_reset;
}

} // namespace

const Controller& lcd() { return Chip; }

uint8_t contrast() { return Chip.volume; }
void observe_bytes(ByteObserver observer) { Observer = observer; }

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
