// A run's end under --strict: the faults counted on stderr, status 3. One
// test, as the end of a run comes once a process.
#include "sim/front/captures/capture.h"
#include "sim/sim.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Strict, APinMisuseEndsTheRunWithStatus3)
{
    sim::reset();
    bcm2835_gpio_set(10); // before bcm2835_init, and not made an output
    sim::front::Run run;
    run.captures.strict = true;
    ASSERT_EQ(sim::front::capture::start(run), "");
    testing::internal::CaptureStderr();
    const int status = sim::front::capture::finish();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err, "tovanel-sim: 2 pin misuses (1 pin call before bcm2835_init, 1 set or clear of a pin not an output)\n");
    EXPECT_EQ(sim::front::capture::finish(), 0) << "the end is taken once";
}

} // namespace
