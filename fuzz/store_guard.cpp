#include "fuzz/store_guard.h"

#include <pthread.h>
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

bool Armed = false;
uintptr_t AllowedBegin = 0, AllowedEnd = 0;
// Found on the first arming and kept, so they are the stack of the thread that armed first; an end
// of 0 means not yet found.
uintptr_t StackBegin = 0, StackEnd = 0;

void FindStack()
{
    pthread_attr_t attr;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) != 0 || pthread_attr_getstack(&attr, &base, &size) != 0) {
        std::fputs("store guard: no stack bounds\n", stderr);
        std::abort();
    }
    pthread_attr_destroy(&attr);
    StackBegin = reinterpret_cast<uintptr_t>(base);
    StackEnd = StackBegin + size;
}

bool Inside(uintptr_t at, size_t size, uintptr_t begin, uintptr_t end)
{
    // In a 1024-byte range, 8 bytes at offset 1016 end at 1024 and pass; at 1020 they end at 1028
    // and fail.
    return at >= begin && at + size <= end;
}

// AddressSanitizer may move a function's locals out of the thread's stack
// into a frame of its fake stack (to catch a use after return): such a frame,
// while its function runs, is part of the stack too.
bool InFakeFrame(void* address, size_t size)
{
    void* fake_stack = __asan_get_current_fake_stack();
    void* begin = nullptr;
    void* end = nullptr;
    return fake_stack != nullptr && __asan_addr_is_in_fake_stack(fake_stack, address, &begin, &end) != nullptr &&
           Inside(reinterpret_cast<uintptr_t>(address), size, reinterpret_cast<uintptr_t>(begin),
                  reinterpret_cast<uintptr_t>(end));
}

void Check(void* address, size_t size)
{
    if (!Armed)
        return;
    const auto at = reinterpret_cast<uintptr_t>(address);
    if (Inside(at, size, AllowedBegin, AllowedEnd) || Inside(at, size, StackBegin, StackEnd) ||
        InFakeFrame(address, size))
        return;
    std::fprintf(stderr, "store guard: %zu-byte store at %p, outside [%p, %p)\n", size, address,
                 reinterpret_cast<void*>(AllowedBegin), reinterpret_cast<void*>(AllowedEnd));
    std::abort();
}

} // namespace

void arm_stores(const void* allowed, size_t size)
{
    if (StackEnd == 0)
        FindStack();
    AllowedBegin = reinterpret_cast<uintptr_t>(allowed);
    AllowedEnd = AllowedBegin + size;
    // Raised last, once both ranges are set.
    Armed = true;
}

void disarm_stores() { Armed = false; }

} // namespace fuzz

// The hooks that -fsanitize-coverage=trace-stores calls before each store.
extern "C" {
// Instrumented code calls these by name, so the names and C linkage must stay.
void __sanitizer_cov_store1(uint8_t* address) { fuzz::Check(address, 1); }
void __sanitizer_cov_store2(uint16_t* address) { fuzz::Check(address, 2); }
void __sanitizer_cov_store4(uint32_t* address) { fuzz::Check(address, 4); }
void __sanitizer_cov_store8(uint64_t* address) { fuzz::Check(address, 8); }
void __sanitizer_cov_store16(__int128* address) { fuzz::Check(address, 16); }
}
