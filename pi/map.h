// RP1's GPIO block mapped from its device.
#pragma once

#include <cstdint>

namespace pi {

// The block of BlockBytes at path, or nullptr after a line on standard
// error that names the path and the cause, as libbcm2835 reports its own.
volatile uint32_t* MapRp1Block(const char* path);

} // namespace pi
