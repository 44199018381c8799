/*
 * Turns stores into a GPIO block into calls on the virtual board. start() takes the block's first
 * words, then store() hands each store to the layout's apply(), which updates regs_, drives pins
 * at once and names the pins whose set-up may have changed. tell() reads those back through
 * setup() and passes on only what differs from told_. start() has to come first, since it sizes
 * told_ and gives the words that registers not yet stored to fall back on.
 */
#include "tools/gpio-replay/layout.h"

#include <bcm2835.h>

#include <bit>

namespace replay {
namespace {

// Calls fn(pin) for every bit set in bits.
template <typename Fn>
void ForBits(uint32_t bits, uint8_t first, Fn fn)
{
    // Clears the lowest set bit each round, so pins come in rising order and zero makes no call:
    // bits 0x5 with first 32 gives pins 32 and 34.
    for (; bits; bits &= bits - 1)
        fn(static_cast<uint8_t>(first + std::countr_zero(bits)));
}

// The BCM283x block, the page that /dev/gpiomem maps, at the offsets of
// the library's header.
class Bcm2835 : public Layout {
    // Counted in 32-bit words, 4096 bytes in all. The register constants below are byte offsets,
    // hence the division by 4 wherever they index the block.
    static constexpr uint32_t Words = 1024;
    static constexpr uint32_t Gpfsel0 = BCM2835_GPFSEL0; // 3 bits a pin, 10 pins a word
    static constexpr uint32_t Gpset0 = BCM2835_GPSET0, Gpset1 = BCM2835_GPSET1;
    static constexpr uint32_t Gpclr0 = BCM2835_GPCLR0, Gpclr1 = BCM2835_GPCLR1;
    static constexpr uint32_t Gplev0 = BCM2835_GPLEV0, Gplev1 = BCM2835_GPLEV1;
    static constexpr uint32_t Gppud = BCM2835_GPPUD;         // the old pull method: the pull...
    static constexpr uint32_t Gppudclk0 = BCM2835_GPPUDCLK0; // ...clocked into the pins set here
    static constexpr uint32_t Gppuppdn0 = BCM2835_GPPUPPDN0; // BCM2711: 2 bits a pin, 16 a word
    static constexpr uint32_t FselInput = 0, FselOutput = 1;
    static constexpr uint32_t FselUntouched = 7; // what the fresh block holds
    static constexpr uint8_t PinCount = 54;

public:
    const char* name() const override { return "bcm2835"; }
    std::vector<uint32_t> fresh_block() const override
    {
        std::vector<uint32_t> words(Words);
        // Ten 3-bit fields of 7, FselUntouched, in each word. The pull registers stay zero, which
        // setup() reads as untouched.
        for (uint32_t i = 0; i < 6; i++)
            words[Gpfsel0 / 4 + i] = 0x3FFFFFFF;
        words[Gplev0 / 4] = words[Gplev1 / 4] = 0xFFFFFFFF;
        return words;
    }
    uint32_t level_register() const override { return Gplev0; }
    bool pin_write(uint32_t offset) const override { return write_registers().contains(offset); }
    uint8_t pins() const override { return PinCount; }
    std::set<uint32_t> registers_of(uint8_t pin) const override
    {
        // Lists the registers of both pull methods, so a program may use either. GPIO 17 has
        // function word 1, pull word 1 and clock word 0.
        return {Gpfsel0 + pin / 10 * 4u, Gppuppdn0 + pin / 16 * 4u, Gppud, Gppudclk0 + pin / 32 * 4u};
    }
    std::set<uint32_t> write_registers() const override { return {Gpset0, Gpset1, Gpclr0, Gpclr1}; }

protected:
    Reached apply(uint32_t offset, uint32_t value) override
    {
        // Stored before anything else, because setup() reads the new value through word() when
        // store() goes on to tell the pins.
        regs_[offset] = value;
        Reached reached{offset, {}};
        // Clips at the last pin, as told_ has no entry beyond it: function word 5 covers 50 to 59
        // but names only 50 to 53.
        const auto range = [&](uint32_t first, uint32_t count) {
            for (uint32_t pin = first; pin < first + count && pin < PinCount; pin++)
                reached.pins.push_back(static_cast<uint8_t>(pin));
        };
        // Pin writes change levels, not set-up, so they leave reached.pins empty. A function word
        // names its ten pins, changed or not, and tell() drops the unchanged: offset 8 gives 20 to
        // 29.
        if (offset == Gpset0 || offset == Gpset1)
            ForBits(value, offset == Gpset0 ? 0 : 32, [](uint8_t pin) { bcm2835_gpio_set(pin); });
        else if (offset == Gpclr0 || offset == Gpclr1)
            ForBits(value, offset == Gpclr0 ? 0 : 32, [](uint8_t pin) { bcm2835_gpio_clr(pin); });
        else if (offset < Gpfsel0 + 24)
            range(offset / 4 * 10, 10);
        else if (offset >= Gppuppdn0 && offset < Gppuppdn0 + 16)
            range((offset - Gppuppdn0) / 4 * 16, 16);
        else if (offset == Gppudclk0 || offset == BCM2835_GPPUDCLK1)
            ForBits(value, offset == Gppudclk0 ? 0 : 32, [&](uint8_t pin) {
                // The pull is taken at the moment of the clock store. A later store to Gppud must
                // not alter pins already clocked, so the value is kept for each pin.
                clocked_[pin] = word(Gppud) & 3;
                reached.pins.push_back(pin);
            });
        return reached;
    }
    PinSetup setup(uint8_t pin) const override
    {
        // GPIO 17 sits in word 1, shifted down by 7 * 3 = 21 bits.
        const uint32_t fsel = word(Gpfsel0 + pin / 10 * 4u) >> (pin % 10 * 3) & 7;
        const Function function = fsel == FselInput      ? Function::Input
                                : fsel == FselOutput     ? Function::Output
                                : fsel == FselUntouched ? Function::Untouched
                                                         : Function::Other;
        // The BCM2711's field (01 up, 10 down), else a pull clocked in the old way.
        const uint32_t field = word(Gppuppdn0 + pin / 16 * 4u) >> (pin % 16 * 2) & 3;
        const uint32_t old = clocked_.contains(pin) ? clocked_.at(pin) : 0;
        // The two methods number their pulls the opposite way round: 1 is up in the field but down
        // in the old code. Up from either method wins over down, and no pull in both reads as
        // Untouched, never None.
        const PullState pull = field == 1 || old == BCM2835_GPIO_PUD_UP     ? PullState::Up
                             : field == 2 || old == BCM2835_GPIO_PUD_DOWN ? PullState::Down
                                                                           : PullState::Untouched;
        return {function, pull};
    }

private:
    std::map<uint8_t, uint32_t> clocked_; // the old method's pull of each pin clocked
};

// RP1's GPIO block as /dev/gpiomem0 maps it: IO_BANK0, SYS_RIO0 and
// PADS_BANK0, each register with its XOR, SET and CLR aliases. The check's
// own copy of the layout, from the notes on RP1, not the driver's: a wrong
// offset in one shows against the other.
class Rp1 : public Layout {
    static constexpr uint32_t Bytes = 0x30000;
    static constexpr uint32_t IoBank0 = 0x00000;   // STATUS at 8n, CTRL at 8n + 4
    static constexpr uint32_t SysRio0 = 0x10000;
    static constexpr uint32_t Out = SysRio0 + 0x0, Oe = SysRio0 + 0x4, SyncIn = SysRio0 + 0x8;
    static constexpr uint32_t PadsBank0 = 0x20000; // pad n at 4 + 4n
    static constexpr uint32_t AliasBits = 0x3000;
    static constexpr uint32_t Xor = 1, Set = 2, Clr = 3; // alias number, bits 13:12
    static constexpr uint32_t FuncselMask = 0x1F, SysRio = 5, FuncselNull = 0x1F;
    static constexpr uint32_t PadOd = 0x80, PadIe = 0x40, PadPue = 0x08, PadPde = 0x04;
    // What the fresh block's pads hold: output disabled, input disabled, pulled
    // down, the default drive and Schmitt trigger; the program changes each
    // of them for its lines.
    static constexpr uint32_t FreshPad = PadOd | 0x10 | PadPde | 0x02;
    static constexpr uint8_t PinCount = 28; // bank 0: the header's GPIO 0..27

    static constexpr uint32_t Ctrl(uint8_t pin) { return IoBank0 + 8u * pin + 4; }
    static constexpr uint32_t Pad(uint8_t pin) { return PadsBank0 + 4 + 4u * pin; }

public:
    const char* name() const override { return "rp1"; }
    std::vector<uint32_t> fresh_block() const override
    {
        std::vector<uint32_t> words(Bytes / 4);
        for (uint8_t pin = 0; pin < PinCount; pin++) {
            // Output enable stays zero here, so a pin has neither a function nor a driver until
            // the program gives it both.
            words[Ctrl(pin) / 4] = FuncselNull;
            words[Pad(pin) / 4] = FreshPad;
        }
        words[SyncIn / 4] = (1u << PinCount) - 1;
        return words;
    }
    uint32_t level_register() const override { return SyncIn; }
    // With the alias bits masked off, plain, XOR, SET and CLR stores to Out all count as pin
    // writes.
    bool pin_write(uint32_t offset) const override { return (offset & ~AliasBits) == Out; }
    uint8_t pins() const override { return PinCount; }
    std::set<uint32_t> registers_of(uint8_t pin) const override { return {Ctrl(pin), Pad(pin), Oe}; }
    std::set<uint32_t> write_registers() const override { return {Out}; }

protected:
    Reached apply(uint32_t offset, uint32_t value) override
    {
        // Offset 0x12000 splits into register 0x10000, which is Out, and alias 2, a SET.
        const uint32_t reg = offset & ~AliasBits, alias = (offset & AliasBits) >> 12;
        // Read before regs_ changes, since both the alias arithmetic and the edges below need the
        // old word. From 0110, a value of 0011 gives 0101 by XOR, 0111 by SET and 0100 by CLR.
        const uint32_t before = word(reg);
        const uint32_t after = alias == Xor ? before ^ value
                             : alias == Set ? before | value
                             : alias == Clr ? before & ~value
                                            : value;
        regs_[reg] = after;
        Reached reached{reg, {}};
        if (reg == Out) {
            // A SET or CLR store drives every pin of its bits; a plain or XOR
            // one the pins it changes.
            ForBits(alias == Set ? value : alias == Clr ? 0 : after & ~before, 0,
                    [](uint8_t pin) { bcm2835_gpio_set(pin); });
            ForBits(alias == Clr ? value : alias == Set ? 0 : before & ~after, 0,
                    [](uint8_t pin) { bcm2835_gpio_clr(pin); });
        } else if (reg == Oe) {
            // Only the pins whose enable bit flipped. The mask drops bits 28 to 31, which would
            // index past the end of told_.
            ForBits((before ^ after) & ((1u << PinCount) - 1), 0, [&](uint8_t pin) { reached.pins.push_back(pin); });
        } else if (reg >= IoBank0 && reg < IoBank0 + 8u * PinCount && reg % 8 == 4) {
            // CTRL of pin n lies at 8n + 4, and the division drops the 4: 0x8C gives pin 17.
            reached.pins.push_back(static_cast<uint8_t>(reg / 8));
        } else if (reg >= Pad(0) && reg <= Pad(PinCount - 1)) {
            reached.pins.push_back(static_cast<uint8_t>((reg - Pad(0)) / 4));
        }
        return reached;
    }
    // Judged against the block as it was at start(), so a pin reads as untouched until its own
    // words differ.
    PinSetup setup(uint8_t pin) const override
    {
        const uint32_t ctrl = word(Ctrl(pin)), pad = word(Pad(pin));
        const bool oe = word(Oe) >> pin & 1;
        Function function = Function::Other;
        // Tested first and without the pad, so a pad change alone leaves the function untouched. A
        // half-made set-up, such as SysRio selected and enabled while the pad still disables
        // output, reads as Other until the last store arrives.
        if (ctrl == initial(Ctrl(pin)) && oe == (initial(Oe) >> pin & 1))
            function = Function::Untouched;
        else if ((ctrl & FuncselMask) == SysRio && oe && !(pad & PadOd))
            function = Function::Output;
        else if ((ctrl & FuncselMask) == SysRio && !oe && (pad & PadIe))
            function = Function::Input;
        const bool up = pad & PadPue, down = pad & PadPde;
        // Any change to the pad word ends Untouched, even one that leaves the pull alone: clearing
        // PadOd turns 0x96 into 0x16, which reads as Down. Both pull bits or neither give None.
        const PullState pull = pad == initial(Pad(pin)) ? PullState::Untouched
                             : up && !down              ? PullState::Up
                             : down && !up              ? PullState::Down
                                                        : PullState::None;
        return {function, pull};
    }
};

} // namespace

// initial_ must be in place before the pins are told, as setup() reads it. Pins that the layout
// finds untouched cause no call, so a fresh block leaves the virtual board's pins as they were.
void Layout::start(const std::vector<uint32_t>& words)
{
    initial_ = words;
    regs_.clear();
    touched_.clear();
    told_.assign(pins(), PinSetup{Function::Untouched, PullState::Untouched});
    bcm2835_init();
    for (uint8_t pin = 0; pin < pins(); pin++)
        tell(pin);
}

void Layout::store(uint32_t offset, uint32_t value)
{
    // An alias has been resolved by the time apply() returns, so touched_ gets the register's own
    // offset.
    const Reached reached = apply(offset, value);
    touched_.insert(reached.reg);
    for (uint8_t pin : reached.pins)
        tell(pin);
}

// Offsets past the end of the block read as 0.
uint32_t Layout::initial(uint32_t offset) const
{
    return offset / 4 < initial_.size() ? initial_[offset / 4] : 0;
}

// regs_ holds just the registers stored to; the others still have their starting word.
uint32_t Layout::word(uint32_t offset) const
{
    const auto it = regs_.find(offset);
    return it != regs_.end() ? it->second : initial(offset);
}

// Repeating a store makes no further call, because told_ remembers the last state passed on.
// Untouched has no counterpart on the board: a pin that returns to it is told as ALT0, or as pull
// off, like Other and None.
void Layout::tell(uint8_t pin)
{
    const PinSetup now = setup(pin);
    if (now.function != told_[pin].function)
        bcm2835_gpio_fsel(pin, now.function == Function::Output  ? BCM2835_GPIO_FSEL_OUTP
                               : now.function == Function::Input ? BCM2835_GPIO_FSEL_INPT
                                                                 : BCM2835_GPIO_FSEL_ALT0);
    if (now.pull != told_[pin].pull)
        bcm2835_gpio_set_pud(pin, now.pull == PullState::Up     ? BCM2835_GPIO_PUD_UP
                                  : now.pull == PullState::Down ? BCM2835_GPIO_PUD_DOWN
                                                                : BCM2835_GPIO_PUD_OFF);
    told_[pin] = now;
}

std::unique_ptr<Layout> layout_named(const std::string& name)
{
    if (name == "bcm2835")
        return std::make_unique<Bcm2835>();
    if (name == "rp1")
        return std::make_unique<Rp1>();
    return nullptr;
}

// Must be kept in step with the names that layout_named() compares.
const char* layout_names() { return "bcm2835|rp1"; }

} // namespace replay
