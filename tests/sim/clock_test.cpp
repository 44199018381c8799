// The program's time of day on the virtual board: virtual time from the
// clock's start, whatever C call reads it, in UTC on every host.
#include "sim/sim.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <sys/time.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace {

class Clock : public testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

std::string Formatted(time_t seconds)
{
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", std::localtime(&seconds));
    return text;
}

TEST_F(Clock, EveryCallReadsTheVirtualTimeOfDay)
{
    sim::set_clock_start(1798135200); // 2026-12-24T18:00:00
    bcm2835_delay(61500);

    EXPECT_EQ(std::time(nullptr), 1798135261);
    time_t kept = 0;
    std::time(&kept);
    EXPECT_EQ(kept, 1798135261);

    timespec now{};
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &now), 0);
    EXPECT_EQ(now.tv_sec, 1798135261);
    EXPECT_EQ(now.tv_nsec, 500000000);
    ASSERT_EQ(clock_gettime(CLOCK_MONOTONIC, &now), 0);
    EXPECT_EQ(now.tv_sec, 61);
    EXPECT_EQ(now.tv_nsec, 500000000);

    timeval day{};
    ASSERT_EQ(gettimeofday(&day, nullptr), 0);
    EXPECT_EQ(day.tv_sec, 1798135261);
    EXPECT_EQ(day.tv_usec, 500000);

    // The zone is UTC, whatever the host's is.
    EXPECT_EQ(Formatted(std::time(nullptr)), "2026-12-24T18:01:01");
    std::tm fields{};
    ASSERT_NE(localtime_r(&kept, &fields), nullptr);
    EXPECT_EQ(fields.tm_hour, 18);
    EXPECT_EQ(std::mktime(&fields), kept);

    // The C++ clocks too, though libstdc++ reads its clock itself.
    using std::chrono::milliseconds;
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count(),
              1798135261500);
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count(),
              61500);
}

TEST_F(Clock, StartsAtTheFixedDefaultAfterReset)
{
    sim::set_clock_start(0);
    sim::reset();
    EXPECT_EQ(sim::clock_start(), sim::DefaultClockStart);
    EXPECT_EQ(Formatted(std::time(nullptr)), "2026-12-24T18:00:00");
}

} // namespace
