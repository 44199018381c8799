// placeholder: the virtual board, to be written
#include "sim/sim.h"

#include <bcm2835.h>

namespace sim {
namespace {
// At namespace scope because trace() returns a reference, which has to outlive the call.
std::vector<TraceEntry> Trace;
Controller Lcd;
}
void reset() {}
uint64_t now_ms() { return 0; }
void fail_init(bool) {}
void on_delay(std::function<void(uint32_t)>) {}
void record(bool) {}
const std::vector<TraceEntry>& trace() { return Trace; }
void clear_trace() {}
// Value-initialised: fsel Unset, pull None, level and driven false.
Pin pin(uint8_t) { return {}; }
void hold(uint8_t, bool) {}
const Controller& lcd() { return Lcd; }
std::array<uint8_t, 1024> glass() { return {}; }
bool glass_pixel(uint8_t, uint8_t) { return false; }
bool backlight() { return false; }
uint8_t contrast() { return 0; }
void set_file(const std::string&, std::optional<std::string>) {}
} // namespace sim

extern "C" {
// Nonzero is success in the bcm2835 library; 0 would be a failed start.
int bcm2835_init(void) { return 1; }
void bcm2835_gpio_fsel(uint8_t, uint8_t) {}
void bcm2835_gpio_set_pud(uint8_t, uint8_t) {}
void bcm2835_gpio_set(uint8_t) {}
void bcm2835_gpio_clr(uint8_t) {}
// High for every pin: a button pulls its line to ground when held, so all read as released.
uint8_t bcm2835_gpio_lev(uint8_t) { return 1; }
void bcm2835_delay(unsigned int) {}
}
