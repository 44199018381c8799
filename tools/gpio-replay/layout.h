// The GPIO blocks that the Pi's programs map, as files: what a store into
// one does to the pins. Each layout keeps the block's registers as the chip
// would (an alias store changes the register it aliases) and tells the
// virtual board, through its own bcm2835 functions, what the pins became.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace replay {

// What a pin of the block was made, in the terms of the virtual board's
// pin model (its function and pull); Untouched: as the fresh block has it.
enum class Function : uint8_t { Untouched, Input, Output, Other };
enum class PullState : uint8_t { Untouched, None, Up, Down };

struct PinSetup {
    Function function;
    PullState pull;
    bool operator==(const PinSetup&) const = default;
};

class Layout {
public:
    virtual ~Layout() = default;
    virtual const char* name() const = 0;
    // The file's words before the program runs (its size too): every function
    // and pad in a state the program never leaves them in, so that what it
    // set shows, and every input high (the buttons released).
    virtual std::vector<uint32_t> fresh_block() const = 0;
    // The register the program reads its buttons' levels from.
    virtual uint32_t level_register() const = 0;
    // Whether a store to this offset is a pin write (one that drives pins
    // high or low) rather than set-up.
    virtual bool pin_write(uint32_t offset) const = 0;
    // The pins of the block (GPIO 0..pins()-1).
    virtual uint8_t pins() const = 0;

    // Starts from the block's words (the file as it was before the run)
    // and tells the virtual board the pins' state in them.
    void start(const std::vector<uint32_t>& words);
    // A store of the program: word is the word at offset just after it.
    void store(uint32_t offset, uint32_t word);
    // A pin's set-up as the registers now hold it.
    virtual PinSetup setup(uint8_t pin) const = 0;
    // The registers that stores reached: the offsets of the registers
    // themselves, an alias's store counted for the register it aliases.
    const std::set<uint32_t>& touched() const { return touched_; }
    // A register's word now.
    uint32_t word(uint32_t offset) const;
    // The registers that the set-up of a pin may touch.
    virtual std::set<uint32_t> registers_of(uint8_t pin) const = 0;
    // The registers that the pin writes reach.
    virtual std::set<uint32_t> write_registers() const = 0;

protected:
    // Takes a store into the registers and makes its pin writes on the
    // virtual board; answers the register it reached and the pins whose
    // set-up it may have changed.
    struct Reached {
        uint32_t reg;
        std::vector<uint8_t> pins;
    };
    virtual Reached apply(uint32_t offset, uint32_t word) = 0;
    // A register's word in the block before the run.
    uint32_t initial(uint32_t offset) const;

    std::map<uint32_t, uint32_t> regs_;

private:
    void tell(uint8_t pin);
    std::vector<uint32_t> initial_;
    std::set<uint32_t> touched_;
    std::vector<PinSetup> told_;
};

// "bcm2835" (the BCM283x block through /dev/gpiomem) or "rp1" (RP1's
// through /dev/gpiomem0); nullptr for another name.
std::unique_ptr<Layout> layout_named(const std::string& name);
// The names, for usage lines.
const char* layout_names();

} // namespace replay
