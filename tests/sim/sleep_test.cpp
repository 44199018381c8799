// The program's sleeps besides bcm2835_delay, on the virtual board: each
// moves virtual time by what it asked, rounded up to a millisecond, and is
// a tick; a bad one is refused as the C library refuses it.
#include "sim/sim.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

namespace {

class Sleep : public testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

TEST_F(Sleep, EachSleepIsATickOfTheTimeItAsked)
{
    const timespec one_and_a_half{1, 500000000}, a_microsecond{0, 1000};
    const struct {
        std::string sleep;
        std::function<int()> call;
        uint64_t ms;
    } cases[] = {
        {"usleep(100000)", [] { return usleep(100000); }, 100},
        {"usleep(1), rounded up", [] { return usleep(1); }, 1},
        {"sleep(2)", [] { return static_cast<int>(sleep(2)); }, 2000},
        {"nanosleep 1.5 s", [&] { return nanosleep(&one_and_a_half, nullptr); }, 1500},
        {"nanosleep 1 us", [&] { return nanosleep(&a_microsecond, nullptr); }, 1},
        {"clock_nanosleep, monotonic", [&] { return clock_nanosleep(CLOCK_MONOTONIC, 0, &one_and_a_half, nullptr); }, 1500},
        {"clock_nanosleep until 3 s on", [] {
             timespec until{};
             clock_gettime(CLOCK_REALTIME, &until);
             until.tv_sec += 3;
             return clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &until, nullptr);
         }, 3000},
        {"std::this_thread::sleep_for(250 ms)", [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); return 0; }, 250},
    };
    for (const auto& c : cases) {
        sim::reset();
        bcm2835_delay(7); // the time before the sleep
        EXPECT_EQ(c.call(), 0) << c.sleep;
        EXPECT_EQ(sim::now_ms(), 7 + c.ms) << c.sleep;
        EXPECT_EQ(sim::ticks(), 2u) << c.sleep;
    }
}

TEST_F(Sleep, PastOrBadSleepsTakeNoTime)
{
    bcm2835_delay(5000);
    timespec past{};
    clock_gettime(CLOCK_MONOTONIC, &past);
    past.tv_sec -= 1;
    EXPECT_EQ(clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &past, nullptr), 0);
    const timespec bad{0, 1000000000};
    errno = 0;
    EXPECT_EQ(nanosleep(&bad, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(clock_nanosleep(CLOCK_REALTIME, 0, &bad, nullptr), EINVAL);
    EXPECT_EQ(sim::now_ms(), 5000u);
    EXPECT_EQ(sim::ticks(), 1u);
}

// A sleep longer than milliseconds can count does not wrap round to a short
// one: it goes on in the longest delays there are. The test leaves it by
// its first tick.
struct Slept {
    uint32_t ms;
};

void StopAtFirstTick(uint64_t, uint32_t ms) { throw Slept{ms}; }

TEST_F(Sleep, SleepPastWhatMillisecondsCountHasNoEnd)
{
    if (sizeof(time_t) < sizeof(int64_t))
        GTEST_SKIP() << "a 32-bit time_t holds no sleep as long";
    // 18446744073709552 s is 2^64 + 384 ms.
    timespec past_counting{};
    past_counting.tv_sec = static_cast<time_t>(int64_t{18446744073709552});
    sim::on_tick(&StopAtFirstTick);
    uint32_t first = 0;
    try {
        nanosleep(&past_counting, nullptr);
    } catch (const Slept& slept) {
        first = slept.ms;
    }
    sim::on_tick(nullptr);
    EXPECT_EQ(first, 4294967295u);
}

} // namespace
