// The controller's command log: every byte counted, the latest kept, the
// memory the same however long the board runs.
#include "sim/sim.h"
#include "wire.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sim::CommandLog;

// The death test below spells this size out as 4096 in the messages it expects, so the two change
// together.
constexpr size_t Window = CommandLog::Window;

// The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256 is
// 1. Bytes a whole window apart differ too, so an old byte left in place of a new one shows.
uint8_t ByteNumber(size_t i) { return static_cast<uint8_t>(i * 7 + i / 256); }

CommandLog LogOf(size_t count)
{
    CommandLog log;
    for (size_t i = 0; i < count; i++)
        log.push(ByteNumber(i));
    return log;
}

TEST(CommandLog, KeepsTheLatestWindowOfBytes)
{
    for (size_t count : {size_t{0}, size_t{1}, Window - 1, Window, Window + 1, 3 * Window + 17}) {
        const auto log = LogOf(count);
        // Numbers count from the first byte ever pushed: after 3 * 4096 + 17 = 12305 bytes the
        // oldest one kept is number 8209.
        const size_t first = count > Window ? count - Window : 0;
        EXPECT_EQ(log.total(), count) << count;
        EXPECT_EQ(log.first(), first) << count;
        EXPECT_EQ(static_cast<size_t>(log.end() - log.begin()), count - first) << count;
        std::vector<uint8_t> expected;
        for (size_t i = first; i < count; i++)
            expected.push_back(ByteNumber(i));
        EXPECT_TRUE(std::vector<uint8_t>(log.begin(), log.end()) == expected) << count;
        for (size_t i : {first, (first + count) / 2, count - 1}) {
            // With a count of 0, count - 1 wraps to the largest size_t; this guard keeps such
            // numbers from reaching the log.
            if (i >= first && i < count) {
                EXPECT_EQ(log[i], ByteNumber(i)) << count << ", byte " << i;
            }
        }
        // A list of bytes is the log only when nothing was dropped.
        EXPECT_EQ(log == expected, count <= Window) << count;
    }
}

TEST(CommandLogDeathTest, AByteNoLongerKeptIsNeverMadeUp)
{
    // Leaves numbers 5 to 4100, so 4 and 4101 are the nearest misses on either side.
    const auto log = LogOf(Window + 5);
    EXPECT_DEATH((void)log[4], "command byte 4 asked for, but only the 4096 from number 5 on are kept");
    EXPECT_DEATH((void)log[Window + 5], "command byte 4101 asked for");
    EXPECT_EQ(log[5], ByteNumber(5));
}

TEST(CommandLog, TheControllersLogStaysBoundedOverALongRun)
{
    wire::ready();
    for (size_t i = 0; i < 3 * Window; i++)
        wire::command({0xE3});
    wire::command({0xA7, 0xAF});
    const sim::CommandLog& log = sim::lcd().commands;
    ASSERT_EQ(log.total(), 3 * Window + 2);
    EXPECT_EQ(log.first(), 2 * Window + 2);
    EXPECT_EQ(log[log.size() - 2], 0xA7);
    EXPECT_EQ(log[log.size() - 1], 0xAF);
    EXPECT_TRUE(sim::lcd().inverse);
}

} // namespace
