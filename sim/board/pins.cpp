// The Pi's GPIO block as the program sees it through libbcm2835: the seven
// functions, a pin model under them, the virtual clock and the call trace.
#include "sim/sim.h"
#include "sim/board/wiring.h"

#include <bcm2835.h>

#include <cstdio>
#include <utility>

namespace sim {
namespace {

constexpr uint8_t PinCount = 54; // GPIO 0..53 of the BCM2835

struct PinState {
    Fsel fsel;
    Pull pull;
    bool written; // the latch has been set or cleared since power-on
    bool held;   // button pressed, shorting the line to ground
    bool latch;  // output latch: set/clr land here whatever the function
    bool level;  // the line
};

constexpr std::array<PinState, PinCount> PowerOn()
{
    std::array<PinState, PinCount> pins{};
    for (PinState& p : pins)
        p = {Fsel::Unset, Pull::None, false, false, false, true};
    return pins;
}

// Everything here is constant-initialised to the power-on state, so the
// front end's start-up code may use the board before main.
constinit std::array<PinState, PinCount> Pins = PowerOn();
constinit bool Recording = false;
constinit bool InitFails = false;
constinit bool GpioOpen = false;
constinit uint64_t NowMs = 0;
constinit PinFaults Misuse = {};
constinit PinObserver Observer = nullptr;
constinit TickHook TickObserver = nullptr;
constinit uint64_t Ticks = 0;
// The controller's latest reset: whether there was one since power-on, and
// how many bytes it had taken by then.
constinit bool ControllerReset = false;
constinit uint64_t BytesAtReset = 0;

uint64_t BytesTaken()
{
    return lcd().commands.total() + lcd().data_bytes;
}

// A sleep of the controller's reset: the reset line low, or high again with
// no byte taken since it fell.
bool ResetSleep()
{
    return lcd().in_reset || (ControllerReset && BytesTaken() == BytesAtReset);
}

// The program writes about 80,000 times a tick, most of them writes that
// leave the line as it is (each clock phase is four writes). So each pin
// has a way its writes go. While it is an output already driven, with GPIO
// open and neither recording nor an observer, it is quick: a write that
// leaves its line as it is does nothing at all, one that moves it jumps to
// the move made for that pin and level. Otherwise a write takes the slow
// way, which checks and counts everything. Refresh derives a pin's way
// from its state. Every entry is made for its own pin number, so that the
// jump passes nothing on.
using Action = void (*)();
enum class Way : uint8_t { Slow, QuickLow, QuickHigh };

// Indexed by the program's pin number, whatever it is, in one block so that
// a write finds all it needs from one address. A test of the way before the
// jump keeps the jump's target steady, which the processor then foresees.
struct Writes {
    Way way[256];
    Action set[256];
    Action clr[256];
};

template <uint8_t Gpio, bool High>
void Slow();
template <uint8_t Gpio, bool High>
void Move();

template <size_t... Gpio>
constexpr Writes SlowWrites(std::index_sequence<Gpio...>)
{
    return {{}, {Slow<Gpio, true>...}, {Slow<Gpio, false>...}};
}
template <bool High, size_t... Gpio>
constexpr std::array<Action, PinCount> Moves(std::index_sequence<Gpio...>)
{
    return {Move<Gpio, High>...};
}
// The slow way for every number the program may pass, the moves for every
// pin of the block.
constexpr Writes Checked = SlowWrites(std::make_index_sequence<256>{});
constexpr std::array<Action, PinCount> Rises = Moves<true>(std::make_index_sequence<PinCount>{});
constexpr std::array<Action, PinCount> Falls = Moves<false>(std::make_index_sequence<PinCount>{});

constinit Writes Table = Checked;

// Function-local, so that a call recorded before main finds it constructed
// (a vector cannot be constant-initialised with every standard library).
std::vector<TraceEntry>& Trace()
{
    static std::vector<TraceEntry> trace;
    return trace;
}

std::function<void(uint32_t)>& DelayHook()
{
    static std::function<void(uint32_t)> hook;
    return hook;
}

// What the controller hears of a change of its lines: both edges of select,
// A0 and reset, the rising edges of the clock with the data line's level.
void Changed(uint8_t gpio, bool level)
{
    using namespace wiring;
    if (gpio == LineReset && !level) {
        ControllerReset = true;
        BytesAtReset = BytesTaken();
    }
    if (gpio == LineClock) {
        if (level)
            clock_rise(Pins[LineData].level);
    } else if (gpio == LineA0 || gpio == LineSelect || gpio == LineReset) {
        controller_line(gpio, level);
    }
}

// A quick pin's line moving to High.
template <uint8_t Gpio, bool High>
void Move()
{
    Table.way[Gpio] = High ? Way::QuickHigh : Way::QuickLow;
    Pins[Gpio].latch = High;
    Pins[Gpio].level = High;
    Changed(Gpio, High);
}

void Refresh(uint8_t gpio)
{
    const PinState& p = Pins[gpio];
    if (!GpioOpen || Recording || Observer || p.fsel != Fsel::Output || !p.written) {
        Table.way[gpio] = Way::Slow;
        Table.set[gpio] = Checked.set[gpio];
        Table.clr[gpio] = Checked.clr[gpio];
    } else {
        // A driven output: the line is the latch.
        Table.way[gpio] = p.latch ? Way::QuickHigh : Way::QuickLow;
        Table.set[gpio] = Rises[gpio];
        Table.clr[gpio] = Falls[gpio];
    }
}

void RefreshAll()
{
    for (uint8_t gpio = 0; gpio < PinCount; gpio++)
        Refresh(gpio);
}

// An undriven line floats high: the board pulls the controller's lines up,
// and an input without pull reads the same way. An output drives its line
// only from its first write on: what it drives before that is not defined,
// and the board keeps the controller's select and reset lines inactive.
bool LineLevel(const PinState& p)
{
    if (p.fsel == Fsel::Output && p.written)
        return p.latch;
    if (p.held)
        return false;
    return p.pull != Pull::Down;
}

void Settle(uint8_t gpio)
{
    PinState& p = Pins[gpio];
    const bool level = LineLevel(p);
    if (level != p.level) {
        p.level = level;
        Changed(gpio, level);
    }
    Refresh(gpio);
}

// After the call took effect, so that an observer sees the lines as they
// now stand.
void Note(Call call, uint8_t gpio, uint32_t arg)
{
    if (Recording)
        Trace().push_back({call, gpio, arg});
    if (Observer)
        Observer({call, gpio, arg});
}

// False for a pin the BCM2835 does not have; counts the misuse.
bool Usable(uint8_t gpio)
{
    if (!GpioOpen)
        Misuse.before_init++;
    if (gpio >= PinCount) {
        Misuse.bad_pin++;
        return false;
    }
    return true;
}

void Latch(uint8_t gpio, bool high)
{
    if (!Usable(gpio))
        return;
    PinState& p = Pins[gpio];
    p.latch = high;
    p.written = true;
    if (p.fsel != Fsel::Output) {
        Misuse.not_output++;
        return;
    }
    if (p.level != high) {
        p.level = high;
        Changed(gpio, high);
    }
    Refresh(gpio);
}

void SlowWrite(uint8_t gpio, bool high)
{
    Latch(gpio, high);
    Note(high ? Call::Set : Call::Clr, gpio, 0);
}

template <uint8_t Gpio, bool High>
void Slow()
{
    SlowWrite(Gpio, High);
}

} // namespace

void reset()
{
    Pins = PowerOn();
    Trace().clear();
    Recording = false;
    InitFails = false;
    GpioOpen = false;
    NowMs = 0;
    Misuse = {};
    RefreshAll();
    DelayHook() = nullptr;
    TickObserver = nullptr;
    Ticks = 0;
    ControllerReset = false;
    BytesAtReset = 0;
    wiring::controller_power_on();
    wiring::files_power_on();
    wiring::clock_power_on();
}

uint64_t now_ms() { return NowMs; }
void fail_init(bool fail) { InitFails = fail; }
void on_delay(std::function<void(uint32_t ms)> hook) { DelayHook() = std::move(hook); }
void on_tick(TickHook hook) { TickObserver = hook; }
uint64_t ticks() { return Ticks; }

void record(bool on)
{
    Recording = on;
    RefreshAll();
}
const std::vector<TraceEntry>& trace() { return Trace(); }
void clear_trace() { Trace().clear(); }
PinFaults pin_faults() { return Misuse; }
void observe_pins(PinObserver observer)
{
    Observer = observer;
    RefreshAll();
}

Pin pin(uint8_t gpio)
{
    if (gpio >= PinCount)
        return {Fsel::Unset, Pull::None, true, false};
    const PinState& p = Pins[gpio];
    return {p.fsel, p.pull, p.level, p.fsel == Fsel::Output && p.written};
}

void hold(uint8_t gpio, bool down)
{
    if (gpio >= PinCount)
        return;
    Pins[gpio].held = down;
    Settle(gpio);
}

std::optional<int> button_named(const std::string& name)
{
    for (int i = 0; i < ButtonCount; i++)
        if (name == ButtonNames[i] || name == std::to_string(i))
            return i;
    return std::nullopt;
}

uint8_t button_line(int button)
{
    // Button 1 moved with the header of the revision 2 boards.
    constexpr std::array<uint8_t, ButtonCount> Lines = {17, 21, 22, 23, 24};
    constexpr uint8_t Button1OfRevision2 = 27;
    if (button < 0 || button >= ButtonCount)
        return PinCount; // no line: hold() ignores it
    return button == 1 && board_revision() == 2 ? Button1OfRevision2 : Lines[button];
}

void press(int button, bool down)
{
    hold(button_line(button), down);
}

std::array<Line, LineCount> lines()
{
    return {{
        {"PinLcdData", LineData},
        {"PinLcdClock", LineClock},
        {"PinLcdSelect", LineSelect},
        {"PinLcdA0", LineA0},
        {"PinLcdReset", LineReset},
        {"PinBacklight", LineBacklight},
        {"PinButton0", button_line(0)},
        {"PinButton1", button_line(1)},
        {"PinButton2", button_line(2)},
        {"PinButton3", button_line(3)},
        {"PinButton4", button_line(4)},
    }};
}

bool backlight()
{
    // The LED stays dark until the pin is driven high.
    const PinState& p = Pins[LineBacklight];
    return p.fsel == Fsel::Output && p.written && p.latch;
}

} // namespace sim

extern "C" {

int bcm2835_init(void)
{
    using namespace sim;
    if (InitFails) {
        // The library's own words when /dev/mem is out of reach.
        std::fputs("bcm2835_init: Unable to open /dev/mem: Permission denied\n", stderr);
        GpioOpen = false;
    } else {
        GpioOpen = true;
    }
    RefreshAll();
    Note(Call::Init, 0, GpioOpen ? 1 : 0);
    return GpioOpen ? 1 : 0;
}

void bcm2835_gpio_fsel(uint8_t pin, uint8_t mode)
{
    using namespace sim;
    if (Usable(pin)) {
        // Modes other than input and output are the alternate functions; the
        // line is then no longer the program's to drive or read.
        Pins[pin].fsel = mode == BCM2835_GPIO_FSEL_OUTP ? Fsel::Output
                       : mode == BCM2835_GPIO_FSEL_INPT ? Fsel::Input
                                                        : Fsel::Unset;
        Settle(pin);
    }
    Note(Call::Fsel, pin, mode);
}

void bcm2835_gpio_set_pud(uint8_t pin, uint8_t pud)
{
    using namespace sim;
    if (Usable(pin)) {
        Pins[pin].pull = pud == BCM2835_GPIO_PUD_UP ? Pull::Up : pud == BCM2835_GPIO_PUD_DOWN ? Pull::Down : Pull::None;
        Settle(pin);
    }
    Note(Call::SetPud, pin, pud);
}

void bcm2835_gpio_set(uint8_t pin)
{
    using namespace sim;
    if (Table.way[pin] != Way::QuickHigh)
        Table.set[pin]();
}

void bcm2835_gpio_clr(uint8_t pin)
{
    using namespace sim;
    if (Table.way[pin] != Way::QuickLow)
        Table.clr[pin]();
}

uint8_t bcm2835_gpio_lev(uint8_t pin)
{
    using namespace sim;
    const uint8_t level = Usable(pin) && Pins[pin].level ? HIGH : LOW;
    Note(Call::Lev, pin, level);
    return level;
}

void bcm2835_delay(unsigned int millis)
{
    using namespace sim;
    Note(Call::Delay, 0, millis);
    if (DelayHook())
        DelayHook()(millis);
    if (!ResetSleep()) {
        Ticks++;
        if (TickObserver)
            TickObserver(Ticks, millis);
    }
    NowMs += millis;
}

} // extern "C"
