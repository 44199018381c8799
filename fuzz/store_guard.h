// A watch on the stores of the graphics code. The drawing target's copy of
// graphics/ is compiled with -fsanitize-coverage=trace-stores, which reports
// the address of every store; while the watch is armed, a store anywhere but
// in the allowed range or on this thread's stack (or in a live frame of
// AddressSanitizer's fake stack) aborts the run. Unlike the redzones of
// AddressSanitizer this also catches a write that lands far out, inside some
// other global.
#pragma once

#include <cstddef>

namespace fuzz {

void arm_stores(const void* allowed, size_t size);
void disarm_stores();

} // namespace fuzz
