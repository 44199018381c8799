// The program's time of day, served by the virtual board. Every program that
// holds the virtual board is linked with --wrap for the C library's clock
// calls (the tovanel_sim target carries the options), so that a program
// reading the time reads virtual time: the run is the same every time.
// The zone is UTC, so that localtime is the same on every host.
#include "sim/sim.h"
#include "sim/board/wiring.h"

#include <sys/time.h>

#include <cerrno>
#include <ctime>

extern "C" int __real_clock_gettime(clockid_t clock, struct timespec* time);

namespace sim {
namespace {

constinit int64_t ClockStart = DefaultClockStart;

constexpr int64_t MsPerSecond = 1000;
constexpr int64_t NsPerMs = 1000000;
constexpr int64_t UsPerMs = 1000;

int64_t VirtualMs() { return static_cast<int64_t>(now_ms()); }

int64_t SecondsOfDay() { return ClockStart + VirtualMs() / MsPerSecond; }

} // namespace

void set_clock_start(int64_t unix_seconds) { ClockStart = unix_seconds; }

int64_t clock_start() { return ClockStart; }

int64_t host_monotonic_ms()
{
    struct timespec now;
    __real_clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * MsPerSecond + now.tv_nsec / NsPerMs;
}

void wiring::clock_power_on() { ClockStart = DefaultClockStart; }

} // namespace sim

extern "C" time_t __wrap_time(time_t* result)
{
    const auto seconds = static_cast<time_t>(sim::SecondsOfDay());
    if (result)
        *result = seconds;
    return seconds;
}

// The clocks of the time of day start at the clock's start; those that
// count from boot (monotonic, boot time) start at 0 with the board. The
// process's and thread's CPU time are the host's: no program reads the
// time of day from them.
extern "C" int __wrap_clock_gettime(clockid_t clock, struct timespec* time)
{
    int64_t ms;
    switch (clock) {
    case CLOCK_REALTIME:
    case CLOCK_REALTIME_COARSE:
        ms = sim::ClockStart * sim::MsPerSecond + sim::VirtualMs();
        break;
    case CLOCK_MONOTONIC:
    case CLOCK_MONOTONIC_COARSE:
    case CLOCK_MONOTONIC_RAW:
    case CLOCK_BOOTTIME:
        ms = sim::VirtualMs();
        break;
    default:
        return __real_clock_gettime(clock, time);
    }
    if (!time) {
        errno = EFAULT;
        return -1;
    }
    time->tv_sec = static_cast<time_t>(ms / sim::MsPerSecond);
    time->tv_nsec = static_cast<long>(ms % sim::MsPerSecond * sim::NsPerMs);
    return 0;
}

extern "C" int __wrap_gettimeofday(struct timeval* time, void*)
{
    if (time) {
        const int64_t ms = sim::ClockStart * sim::MsPerSecond + sim::VirtualMs();
        time->tv_sec = static_cast<time_t>(ms / sim::MsPerSecond);
        time->tv_usec = static_cast<suseconds_t>(ms % sim::MsPerSecond * sim::UsPerMs);
    }
    return 0;
}

extern "C" struct tm* __wrap_localtime(const time_t* time) { return gmtime(time); }

extern "C" struct tm* __wrap_localtime_r(const time_t* time, struct tm* result) { return gmtime_r(time, result); }

extern "C" time_t __wrap_mktime(struct tm* time) { return timegm(time); }
