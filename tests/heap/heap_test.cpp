// No allocation inside a tick by the program's own code, seen at run time.
//
// This executable is linked with --wrap for the C allocator and for the
// seven bcm2835 functions, and replaces operator new: every allocation made
// by code linked into it, and every one libstdc++ makes on its behalf (a
// long std::string, say), passes through here. What the virtual board
// allocates inside a bcm2835 call is its own business and is not counted.
// The one other way into the virtual board, the fopen of a virtual file,
// costs what the test measures it to cost on its own.
#include "board/board.h"
#include "demo/demo.h"
#include "demo/views.h"
#include "sim/sim.h"
#include "support/buttons.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

extern "C" void* __real_malloc(std::size_t size);

// Volatile: the compiler takes the allocator to leave the program's globals
// alone, and would otherwise keep them in registers across a call of it.
volatile bool Counting = false;
volatile int InBoard = 0;
volatile unsigned long Allocations = 0;

void Note()
{
    if (Counting && InBoard == 0)
        Allocations = Allocations + 1;
}

void* Take(std::size_t size)
{
    Note();
    if (void* p = __real_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Allocations made while f runs, outside the virtual board.
template <typename F> unsigned long allocations_of(F f)
{
    const unsigned long before = Allocations;
    Counting = true;
    f();
    Counting = false;
    return Allocations - before;
}

struct InsideTheBoard {
    InsideTheBoard() { InBoard = InBoard + 1; }
    ~InsideTheBoard() { InBoard = InBoard - 1; }
};

} // namespace

// --- the allocator, counted ---------------------------------------------------

extern "C" {
void* __real_calloc(std::size_t n, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void* __wrap_malloc(std::size_t size)
{
    Note();
    return __real_malloc(size);
}
void* __wrap_calloc(std::size_t n, std::size_t size)
{
    Note();
    return __real_calloc(n, size);
}
void* __wrap_realloc(void* p, std::size_t size)
{
    Note();
    return __real_realloc(p, size);
}
}

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    Note();
    return __real_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    Note();
    return __real_malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// --- the virtual board's pin calls, not counted --------------------------------

extern "C" {
int __real_bcm2835_init();
void __real_bcm2835_gpio_fsel(uint8_t pin, uint8_t mode);
void __real_bcm2835_gpio_set_pud(uint8_t pin, uint8_t pud);
void __real_bcm2835_gpio_set(uint8_t pin);
void __real_bcm2835_gpio_clr(uint8_t pin);
uint8_t __real_bcm2835_gpio_lev(uint8_t pin);
void __real_bcm2835_delay(unsigned int ms);

int __wrap_bcm2835_init()
{
    InsideTheBoard inside;
    return __real_bcm2835_init();
}
void __wrap_bcm2835_gpio_fsel(uint8_t pin, uint8_t mode)
{
    InsideTheBoard inside;
    __real_bcm2835_gpio_fsel(pin, mode);
}
void __wrap_bcm2835_gpio_set_pud(uint8_t pin, uint8_t pud)
{
    InsideTheBoard inside;
    __real_bcm2835_gpio_set_pud(pin, pud);
}
void __wrap_bcm2835_gpio_set(uint8_t pin)
{
    InsideTheBoard inside;
    __real_bcm2835_gpio_set(pin);
}
void __wrap_bcm2835_gpio_clr(uint8_t pin)
{
    InsideTheBoard inside;
    __real_bcm2835_gpio_clr(pin);
}
uint8_t __wrap_bcm2835_gpio_lev(uint8_t pin)
{
    InsideTheBoard inside;
    return __real_bcm2835_gpio_lev(pin);
}
void __wrap_bcm2835_delay(unsigned int ms)
{
    InsideTheBoard inside;
    __real_bcm2835_delay(ms);
}
}

namespace {

// Readings of the same length, so that each open of the file costs the
// virtual board the same.
std::string reading(uint16_t count) { return std::to_string(40000 + count % 100 * 100) + "\n"; }

// The counter sees what it is meant to see, or the test below proves nothing.
TEST(Heap, CounterSeesTheProgramsKindsOfAllocation)
{
    void* volatile kept = nullptr; // a pair the compiler cannot fold away
    EXPECT_EQ(allocations_of([&] { kept = std::malloc(16); }), 1u);
    std::free(kept);
    EXPECT_EQ(allocations_of([] { delete new int(1); }), 1u);
    EXPECT_EQ(allocations_of([] { std::string s(64, 'x'); }), 1u) << "made inside libstdc++";
    EXPECT_EQ(allocations_of([] {
                  InsideTheBoard inside;
                  delete new int(1);
              }),
              0u);
}

// Start-up, then every view in turn with each button pressed in it and
// the thermal file read every fourth tick.
TEST(Heap, TicksAllocateNothing)
{
    test::power_on();
    sim::set_file(sim::ThermalPath, reading(0));
    // Read through as the program reads it: a C library linked in statically
    // shows its stream buffer here too.
    const unsigned long per_open = allocations_of([] {
        std::FILE* file = std::fopen(sim::ThermalPath, "r");
        while (std::fgetc(file) != EOF) {
        }
        std::fclose(file);
    });
    sim::on_delay([](uint32_t) { sim::set_file(sim::ThermalPath, reading(DemoCount)); });
    test::stdout_of([] { ASSERT_EQ(DemoStart(), 1); });

    using namespace test::buttons;
    // Each button of its own and two at once, a release between presses;
    // a step back and forth again, then on to the next view.
    constexpr uint8_t InEachView[] = {Up, 0, Down, 0, Light, 0, Up | Down, 0, Light, 0, 0, 0, Previous, 0, Next, 0};
    unsigned long in_ticks = 0, readings = 0;
    const auto tick = [&](uint8_t held) {
        test::hold_buttons(held);
        in_ticks += allocations_of([] { DemoTick(); });
        readings += DemoCount % 4 == 0;
    };
    testing::internal::CaptureStdout();
    for (int view = 0; view < DemoViewCount; view++) {
        ASSERT_EQ(DemoView, view);
        for (uint8_t held : InEachView)
            tick(view == 0 && (held & (Previous | Next)) ? 0 : held); // nothing before view 0
        tick(Next);
        tick(0);
    }
    testing::internal::GetCapturedStdout();
    sim::on_delay({});
    EXPECT_GT(readings, 0u);
    EXPECT_EQ(in_ticks, readings * per_open)
        << in_ticks << " allocations in the ticks, " << readings << " readings at " << per_open << " each";
}

} // namespace
