// The virtual board under random pin calls: the seven bcm2835 functions on
// any pin with any argument, before and after bcm2835_init, a failing init,
// held buttons, and bytes framed by the real driver and the board's set-up
// so that the controller's decoder is reached too. It may count faults but
// never crash, and what it counts must agree with a plain model of the calls:
// calls before a successful init, calls on pins above 53, set and clear of
// pins that are not outputs. The controller's registers stay in range, and
// the glass stays blank unless the display is on and fully powered.
//
// The model watches the calls through observe_pins, and a watched board
// takes its slow, checking path for every pin write. So each input runs a
// second time unwatched, on the quick path of a driven output, and must
// leave the board exactly as the watched run did.
#include "board/board.h"
#include "fuzz/input.h"
#include "graphics/lcd.h"
#include "sim/sim.h"

#include <bcm2835.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint8_t PinCount = 54;

// What the calls seen so far should have counted.
struct Model {
    bool open = false;
    std::array<bool, PinCount> output{};
    sim::PinFaults faults;
};
Model Expected;

void Observe(const sim::TraceEntry& call)
{
    using sim::Call;
    Model& m = Expected;
    if (call.call == Call::Init) {
        m.open = call.arg == 1;
        return;
    }
    if (call.call == Call::Delay)
        return;
    if (!m.open)
        m.faults.before_init++;
    if (call.pin >= PinCount) {
        m.faults.bad_pin++;
        return;
    }
    if (call.call == Call::Fsel)
        m.output[call.pin] = call.arg == BCM2835_GPIO_FSEL_OUTP;
    if ((call.call == Call::Set || call.call == Call::Clr) && !m.output[call.pin])
        m.faults.not_output++;
}

[[noreturn]] void Fail(const char* what)
{
    const sim::PinFaults f = sim::pin_faults(), e = Expected.faults;
    std::fprintf(stderr, "controller: %s (counted %u/%u/%u, modelled %u/%u/%u)\n", what, f.before_init,
                 f.not_output, f.bad_pin, e.before_init, e.not_output, e.bad_pin);
    std::abort();
}

// A failing init reports its cause on standard error, as the library does;
// thousands of times a second that would bury the fuzzer's own lines and
// fill the disk, so the inits run with standard error on /dev/null. The
// sanitizers report on the real one all the same.
struct ErrorStreams {
    int null;
    int real;
};

ErrorStreams OpenErrorStreams()
{
    const ErrorStreams streams{open("/dev/null", O_WRONLY), dup(STDERR_FILENO)};
    if (streams.null < 0 || streams.real < 0)
        std::abort();
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(streams.real)));
    return streams;
}

template <typename Init>
void Quietly(Init init)
{
    static const ErrorStreams streams = OpenErrorStreams();
    std::fflush(stderr);
    dup2(streams.null, STDERR_FILENO);
    init();
    std::fflush(stderr);
    dup2(streams.real, STDERR_FILENO);
}

// Every level read in a run, for the comparison of the two runs.
std::vector<uint8_t> LevelsRead;

void Run(fuzz::Input& in)
{
    switch (in.byte() % 12) {
    case 0: Quietly(bcm2835_init); break;
    case 1: {
        const uint8_t pin = in.byte();
        bcm2835_gpio_fsel(pin, in.byte());
        break;
    }
    case 2: {
        const uint8_t pin = in.byte();
        bcm2835_gpio_set_pud(pin, in.byte());
        break;
    }
    case 3: bcm2835_gpio_set(in.byte()); break;
    case 4: bcm2835_gpio_clr(in.byte()); break;
    case 5: {
        const uint8_t pin = in.byte();
        const uint8_t level = bcm2835_gpio_lev(pin);
        if (level > 1 || (pin < PinCount && level != sim::pin(pin).level))
            Fail("level read differs from the pin");
        LevelsRead.push_back(level);
        break;
    }
    case 6: bcm2835_delay(in.word()); break;
    case 7: sim::fail_init(in.byte() & 1); break;
    case 8: {
        const uint8_t pin = in.byte();
        sim::hold(pin, in.byte() & 1);
        break;
    }
    case 9: lcd_write_cmd(in.byte()); break;
    case 10: lcd_write_data(in.byte()); break;
    case 11: Quietly(TovanelHwInit); break;
    }
}

void CheckController()
{
    const sim::Controller& c = sim::lcd();
    if (c.page > 8 || c.start_line > 63 || c.volume > 63 || c.ratio > 7 || c.power > 7)
        Fail("controller register out of range");
    if (c.frames > c.data_bytes)
        Fail("more frames than data bytes");
    const sim::Glass glass = sim::glass();
    if (!(c.display_on && c.power == 7))
        for (uint8_t byte : glass)
            if (byte != 0)
                Fail("glass not blank while the display is off or not powered");
}

// What a run leaves of the board.
struct Board {
    sim::PinFaults pin_faults;
    std::array<sim::Pin, PinCount> pins;
    std::vector<uint8_t> levels_read;
    sim::Controller lcd;
    sim::Glass glass;
};

bool Same(const sim::Pin& a, const sim::Pin& b)
{
    return a.fsel == b.fsel && a.pull == b.pull && a.level == b.level && a.driven == b.driven;
}

bool Same(const sim::Controller& a, const sim::Controller& b)
{
    const sim::Faults &f = a.faults, &g = b.faults;
    return a.ram == b.ram && a.column == b.column && a.page == b.page && a.start_line == b.start_line &&
           a.seg_reversed == b.seg_reversed && a.com_reversed == b.com_reversed && a.all_on == b.all_on &&
           a.inverse == b.inverse && a.display_on == b.display_on && a.bias_1_7 == b.bias_1_7 &&
           a.power == b.power && a.ratio == b.ratio && a.volume == b.volume && a.apc == b.apc &&
           a.in_reset == b.in_reset && a.hw_resets == b.hw_resets && a.data_bytes == b.data_bytes &&
           a.frames == b.frames && f.short_bytes == g.short_bytes && f.deselected_bits == g.deselected_bits &&
           f.unknown_commands == g.unknown_commands && f.column_overflow == g.column_overflow &&
           f.bad_page == g.bad_page;
}

bool Same(const Board& a, const Board& b)
{
    for (uint8_t gpio = 0; gpio < PinCount; gpio++)
        if (!Same(a.pins[gpio], b.pins[gpio]))
            return false;
    return a.pin_faults == b.pin_faults && a.levels_read == b.levels_read && Same(a.lcd, b.lcd) &&
           a.glass == b.glass;
}

Board RunAll(const uint8_t* data, size_t size, bool watched)
{
    sim::reset();
    sim::observe_pins(watched ? Observe : nullptr);
    if (watched)
        Expected = Model{};
    LevelsRead.clear();
    fuzz::Input in(data, size);
    uint32_t faults = 0;
    while (in.more()) {
        Run(in);
        const uint32_t now = sim::lcd().faults.total();
        if (now < faults)
            Fail("fault count went down");
        faults = now;
    }
    CheckController();
    Board board{sim::pin_faults(), {}, LevelsRead, sim::lcd(), sim::glass()};
    for (uint8_t gpio = 0; gpio < PinCount; gpio++)
        board.pins[gpio] = sim::pin(gpio);
    return board;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Board watched = RunAll(data, size, true);
    if (!(watched.pin_faults == Expected.faults))
        Fail("pin faults differ from the calls made");
    const Board quick = RunAll(data, size, false);
    sim::observe_pins(nullptr);
    if (!Same(watched, quick))
        Fail("the unwatched run left the board otherwise");
    return 0;
}
