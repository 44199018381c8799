#include "tools/gpio-replay/play.h"

#include "sim/front/captures/glass.h"
#include "sim/sim.h"

#include <bcm2835.h>

#include <bit>
#include <cstdio>

namespace replay {
namespace {

// The run being played, for the virtual board's tick hook.
Played* Now = nullptr;
const std::set<int64_t>* GlassAfter = nullptr;

void OnTick(uint64_t tick, uint32_t)
{
    const int64_t t = static_cast<int64_t>(tick);
    Now->ticks.resize(tick + 1);
    if (GlassAfter->contains(t - 1)) {
        std::printf("== glass after %lld ticks ==\n%s", static_cast<long long>(t - 1),
                    sim::front::glass_text(sim::front::TextStyle::Ascii).c_str());
    }
    if (Now->backlight.empty() || Now->backlight.back().second != sim::backlight())
        Now->backlight.push_back({t, sim::backlight()});
}

// A write of the plugin to the level register: the buttons whose bits fell
// are held during the tick begun, those whose bits rose are let go.
void Press(uint32_t before, uint32_t after)
{
    for (int button = 0; button < sim::ButtonCount; button++) {
        const uint8_t line = sim::button_line(button);
        const bool was = before >> line & 1, is = after >> line & 1;
        if (was == is)
            continue;
        sim::hold(line, !is);
        if (!is)
            Now->presses.push_back(std::string(sim::ButtonNames[button]) + "@" + std::to_string(sim::ticks()));
    }
}

} // namespace

Played play(Layout& layout, const std::vector<uint32_t>& block, const std::vector<Record>& records,
            const std::set<int64_t>& glass_after)
{
    Played played;
    Now = &played;
    GlassAfter = &glass_after;
    sim::on_tick(OnTick);
    layout.start(block);
    const uint32_t reg = layout.level_register() / 4;
    uint32_t level = reg < block.size() ? block[reg] : 0;
    played.ticks.resize(1);
    for (const Record& r : records) {
        TickCost& cost = played.ticks.back();
        switch (r.kind) {
        case Kind::Store:
            cost.stores++;
            if (layout.pin_write(r.offset)) {
                cost.pin_stores++;
                cost.pins_written += static_cast<uint64_t>(std::popcount(r.word));
            }
            layout.store(r.offset, r.word);
            break;
        case Kind::Load:
            cost.loads++;
            cost.level_loads += r.offset == layout.level_register();
            break;
        case Kind::Sleep:
            // The instructions since the sleep before: the work of the tick
            // that this sleep ends.
            cost.instructions = r.word;
            bcm2835_delay(0);
            break;
        case Kind::Level:
            if (r.offset == layout.level_register())
                Press(level, r.word);
            level = r.word;
            break;
        }
    }
    sim::on_tick(nullptr);
    Now = nullptr;
    return played;
}

std::string hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%05x", value);
    return text;
}

} // namespace replay
