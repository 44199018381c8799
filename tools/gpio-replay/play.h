// The log played on the virtual board, tick by tick as the board counts
// them: the pins' writes, the presses of the plugin, what each tick cost.
#pragma once

#include "tools/gpio-replay/layout.h"
#include "tools/gpio-replay/log.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace replay {

struct TickCost {
    uint64_t stores = 0, pin_stores = 0, pins_written = 0, loads = 0, level_loads = 0, instructions = 0;
};

struct Played {
    std::vector<std::pair<int64_t, bool>> backlight; // (tick, on) at each change
    std::vector<std::string> presses;                // BUTTON@TICK, as tovanel-sim --script reads them
    std::vector<TickCost> ticks; // [t] the work after tick t's sleep; [0] the start's
};

// Plays records on the virtual board (reset and wired beforehand) through
// layout, which starts from block, the file before the run; prints the
// glass once each tick of glass_after has passed.
Played play(Layout& layout, const std::vector<uint32_t>& block, const std::vector<Record>& records,
            const std::set<int64_t>& glass_after);

// "0x10008"
std::string hex(uint32_t value);

} // namespace replay
