// The live board's keyboard: terminal bytes into keys, keys into presses.
#include "sim/front/live/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim::front::live {
namespace {

constexpr Key Up{Action::Button, 0}, Prev{Action::Button, 1}, Light{Action::Button, 2}, Next{Action::Button, 3},
    Down{Action::Button, 4}, Quit{Action::Quit}, Save{Action::Save};

TEST(KeyReader, BytesBecomeKeys)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Key> keys;
    } cases[] = {
        {"arrows, normal cursor mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {Up, Down, Next, Prev}},
        {"arrows, application cursor mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {Up, Down, Next, Prev}},
        {"arrow with a modifier parameter of 1", "\x1b[1C", {Next}},
        {"contrast and backlight keys", "+-= _b ", {Up, Down, Up, Light, Down, Light, Light}},
        {"the board's own keys", "12345updln", {Up, Prev, Light, Next, Down, Up, Prev, Down, Light, Next}},
        {"save and quit", "sSqQ\x03", {Save, Save, Quit, Quit, Quit}},
        {"other sequences skipped whole", "\x1b[5~\x1b[1;5C\x1b[200~n", {Next}},
        {"Esc then a key", "\x1bn", {Quit, Next}},
        {"bytes that are no key", "xyz\r\n\t", {}},
    };
    for (const auto& c : cases) {
        KeyReader reader;
        EXPECT_EQ(reader.feed(c.bytes), c.keys) << c.name;
        EXPECT_FALSE(reader.escape_pending()) << c.name;
    }
}

TEST(KeyReader, SequenceCutBetweenReadsWaitsForItsRest)
{
    for (const std::string sequence : {"\x1b[1C", "\x1bOC"})
        for (size_t cut = 1; cut < sequence.size(); cut++) {
            KeyReader reader;
            EXPECT_EQ(reader.feed("p" + sequence.substr(0, cut)), (std::vector<Key>{Prev})) << cut;
            EXPECT_EQ(reader.escape_pending(), cut == 1) << cut;
            EXPECT_EQ(reader.feed(sequence.substr(cut)), (std::vector<Key>{Next})) << sequence.size() << " cut at " << cut;
        }
}

TEST(KeyReader, LoneEscIsTheEscKeyWhenFlushed)
{
    KeyReader reader;
    EXPECT_TRUE(reader.feed("\x1b").empty());
    ASSERT_TRUE(reader.escape_pending());
    EXPECT_EQ(reader.flush(), (std::vector<Key>{Quit}));
    EXPECT_FALSE(reader.escape_pending());
    EXPECT_EQ(reader.feed("p"), (std::vector<Key>{Prev})) << "nothing left over";
}

// Polls every 100 ms from the given time on; the button held at each.
std::vector<int> Polls(Taps& taps, int64_t from, int count)
{
    std::vector<int> held;
    for (int i = 0; i < count; i++)
        held.push_back(taps.poll(from + 100 * i));
    return held;
}

TEST(Taps, TapsTypedTogetherArePlayedOneAPollWithAReleaseBetween)
{
    Taps taps;
    for (int i = 0; i < 3; i++)
        taps.stroke(3, 10, false); // "nnn" in one read
    taps.stroke(0, 10, false);
    EXPECT_EQ(Polls(taps, 20, 9), (std::vector<int>{3, -1, 3, -1, 3, -1, 0, -1, -1}));
}

TEST(Taps, LoneTapWaitsOutTheRepeatGapThenIsOnePress)
{
    Taps taps;
    taps.stroke(2, 1000, true);
    EXPECT_EQ(taps.poll(1000 + Taps::RepeatGapMs - 1), -1) << "it may still become an auto-repeat";
    EXPECT_EQ(taps.poll(1000 + Taps::RepeatGapMs), 2);
    EXPECT_EQ(taps.poll(1200), -1);
    EXPECT_EQ(taps.poll(1300), -1) << "one press";
}

TEST(Taps, HeldKeyActsOnceAndStaysHeldWhileItRepeats)
{
    Taps taps;
    // A terminal's auto-repeat: a first stroke, a pause, then a stroke
    // every 30 ms, each in a read of its own.
    taps.stroke(4, 0, true);
    std::vector<int> held;
    for (int64_t now = 500, next_poll = 500; now <= 1500; now += 30) {
        taps.stroke(4, now, true);
        if (now >= next_poll) {
            held.push_back(taps.poll(now));
            next_poll += 100;
        }
    }
    EXPECT_EQ(held.front(), 4);
    for (int h : held)
        EXPECT_EQ(h, 4) << "held throughout, never released and pressed again";
    EXPECT_EQ(Polls(taps, 1700, 3), (std::vector<int>{-1, -1, -1})) << "released once the repeat stops";
}

TEST(Taps, TwoSlowTapsOfOneKeyAreTwoPresses)
{
    Taps taps;
    taps.stroke(3, 0, true);
    EXPECT_EQ(Polls(taps, 100, 2), (std::vector<int>{3, -1}));
    taps.stroke(3, 300, true);
    EXPECT_EQ(Polls(taps, 400, 2), (std::vector<int>{3, -1}));
}

} // namespace
} // namespace sim::front::live
