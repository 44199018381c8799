// What of the program's time the virtual board serves to the program alone
// (tovanel_program_time, which the twins and the pages link, --wrap and
// all): a harness that holds the virtual board too keeps the host's waits
// and clocks, the tests' polls and libFuzzer's timeouts.
//
// The sleeps besides bcm2835_delay: usleep, sleep, nanosleep and
// clock_nanosleep on the clocks of the time of day and of the boot (with
// them std::this_thread::sleep_for, which calls nanosleep in the program's
// own code). Each is a bcm2835_delay, so it moves virtual time and is a
// tick. A sleep is of whole milliseconds, rounded up: like a host's, it
// never ends before the time it was asked for.
//
// The C++ clocks: libstdc++ reads clock_gettime inside its shared library,
// which --wrap does not reach, so the program's own calls of now() are
// wrapped.
#include "sim/sim.h"

#include <bcm2835.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

extern "C" int __real_clock_nanosleep(clockid_t clock, int flags, const struct timespec* wanted,
                                      struct timespec* left);

namespace {

constexpr int64_t NsPerMs = 1000000;
constexpr int64_t NsPerSecond = 1000000000;

bool Valid(const struct timespec* t) { return t && t->tv_sec >= 0 && t->tv_nsec >= 0 && t->tv_nsec < NsPerSecond; }

// A sleep longer than bcm2835_delay takes (49 days) is taken in parts, a
// tick each.
void SleepMs(uint64_t ms)
{
    constexpr uint64_t Longest = std::numeric_limits<unsigned int>::max();
    do {
        const uint64_t part = ms < Longest ? ms : Longest;
        bcm2835_delay(static_cast<unsigned int>(part));
        ms -= part;
    } while (ms > 0);
}

// A time_t of seconds past what milliseconds hold is a sleep without end.
void SleepNs(uint64_t seconds, uint64_t ns)
{
    constexpr uint64_t Longest = std::numeric_limits<uint64_t>::max() / 1000 - 1;
    SleepMs((seconds < Longest ? seconds : Longest) * 1000 + (ns + NsPerMs - 1) / NsPerMs);
}

bool Virtual(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_MONOTONIC || clock == CLOCK_BOOTTIME;
}

} // namespace

extern "C" int __wrap_nanosleep(const struct timespec* wanted, struct timespec* left)
{
    if (!Valid(wanted)) {
        errno = EINVAL;
        return -1;
    }
    SleepNs(static_cast<uint64_t>(wanted->tv_sec), static_cast<uint64_t>(wanted->tv_nsec));
    if (left)
        *left = {};
    return 0;
}

extern "C" int __wrap_usleep(useconds_t us)
{
    SleepNs(0, uint64_t{us} * 1000);
    return 0;
}

extern "C" unsigned int __wrap_sleep(unsigned int seconds)
{
    SleepMs(uint64_t{seconds} * 1000);
    return 0;
}

// An absolute time is read on the virtual clock it names; one already past
// is no sleep at all. The CPU-time clocks are the host's.
extern "C" int __wrap_clock_nanosleep(clockid_t clock, int flags, const struct timespec* wanted,
                                      struct timespec* left)
{
    if (!Virtual(clock))
        return __real_clock_nanosleep(clock, flags, wanted, left);
    if (!Valid(wanted))
        return EINVAL;
    int64_t seconds = wanted->tv_sec, ns = wanted->tv_nsec;
    if (flags & TIMER_ABSTIME) {
        struct timespec now;
        clock_gettime(clock, &now);
        ns -= now.tv_nsec;
        seconds -= now.tv_sec;
        if (ns < 0) {
            ns += NsPerSecond;
            seconds--;
        }
        if (seconds < 0 || (seconds == 0 && ns == 0))
            return 0;
    } else if (left) {
        *left = {};
    }
    SleepNs(static_cast<uint64_t>(seconds), static_cast<uint64_t>(ns));
    return 0;
}

#if defined(__GLIBCXX__)
std::chrono::system_clock::time_point VirtualSystemNow() asm("__wrap__ZNSt6chrono3_V212system_clock3nowEv");
std::chrono::steady_clock::time_point VirtualSteadyNow() asm("__wrap__ZNSt6chrono3_V212steady_clock3nowEv");

std::chrono::system_clock::time_point VirtualSystemNow()
{
    const auto ms = std::chrono::seconds(sim::clock_start()) + std::chrono::milliseconds(sim::now_ms());
    return std::chrono::system_clock::time_point(ms);
}

std::chrono::steady_clock::time_point VirtualSteadyNow()
{
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(sim::now_ms()));
}
#endif
