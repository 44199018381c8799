// The virtual board under random pin calls: the seven bcm2835 functions on
// any pin with any argument, before and after bcm2835_init, a failing init,
// held buttons, and bytes framed by the real driver and the board's set-up
// so that the controller's decoder is reached too. It may count faults but
// never crash, and what it counts must agree with a plain model of the calls:
// calls before a successful init, calls on pins above 53, set and clear of
// pins that are not outputs. The controller's registers stay in range, and
// the glass stays blank unless the display is on and fully powered.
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
    const std::array<uint8_t, 1024> glass = sim::glass();
    if (!(c.display_on && c.power == 7))
        for (uint8_t byte : glass)
            if (byte != 0)
                Fail("glass not blank while the display is off or not powered");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sim::reset();
    sim::observe_pins(Observe);
    Expected = Model{};
    fuzz::Input in(data, size);
    uint32_t faults = 0;
    while (in.more()) {
        Run(in);
        const uint32_t now = sim::lcd().faults.total();
        if (now < faults)
            Fail("fault count went down");
        faults = now;
    }
    if (!(sim::pin_faults() == Expected.faults))
        Fail("pin faults differ from the calls made");
    CheckController();
    return 0;
}
