// The live board's keyboard: terminal bytes into keys, keys into presses.
#include "sim/front/live/keys.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        {"Alt-keys skipped", "\x1bn\x1bq\x1b\x1b\x1b p", {Prev}},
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

struct Stroke {
    uint8_t button;
    int64_t at;
    bool alone = true; // the only key of its read
};

// The strokes as they come, with a poll every 100 ms from 0 to until; the
// button held at each poll.
std::vector<int> Polls(const std::vector<Stroke>& strokes, int64_t until)
{
    Taps taps;
    std::vector<int> held;
    size_t next = 0;
    for (int64_t poll = 0; poll <= until; poll += 100) {
        for (; next < strokes.size() && strokes[next].at <= poll; next++)
            taps.stroke(strokes[next].button, strokes[next].at, strokes[next].alone);
        held.push_back(taps.poll(poll));
    }
    return held;
}

// The presses the program counts: the polls that find the button down after
// a poll that found it up.
std::vector<int> Presses(const std::vector<int>& held)
{
    std::vector<int> presses;
    for (size_t i = 0; i < held.size(); i++)
        if (held[i] >= 0 && (i == 0 || held[i - 1] != held[i]))
            presses.push_back(held[i]);
    return presses;
}

// Strokes of one button, count of them, every gap ms from the given time.
std::vector<Stroke> Every(uint8_t button, int64_t from, int64_t gap, int count)
{
    std::vector<Stroke> out;
    for (int i = 0; i < count; i++)
        out.push_back({button, from + gap * i});
    return out;
}

std::vector<Stroke> operator+(std::vector<Stroke> a, const std::vector<Stroke>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Taps, EveryTapIsAPressAndAHeldKeyIsOne)
{
    const struct {
        const char* name;
        std::vector<Stroke> strokes;
        std::vector<int> presses;
    } cases[] = {
        {"a lone tap", {{2, 1000}}, {2}},
        {"two slow taps of one key", {{3, 0}, {3, 300}}, {3, 3}},
        {"two taps of one key 41 ms apart", Every(3, 0, 41, 2), {3, 3}},
        {"four taps of one key 41 ms apart", Every(3, 0, 41, 4), {3, 3, 3, 3}},
        {"taps of two keys 20 ms apart", {{3, 0}, {1, 20}, {3, 40}}, {3, 1, 3}},
        {"typed in one read", {{3, 10, false}, {3, 10, false}, {3, 10, false}, {0, 10, false}}, {3, 3, 3, 0}},
        // A terminal's auto-repeat: a first stroke, a pause, then a stroke
        // every 30 ms, each in a read of its own.
        {"a held key", std::vector<Stroke>{{4, 0}} + Every(4, 500, 30, 34), {4}},
        {"a held key, then a tap of another", std::vector<Stroke>{{4, 0}} + Every(4, 500, 30, 34) + std::vector<Stroke>{{1, 1600}},
         {4, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Presses(Polls(c.strokes, 3000)), c.presses) << c.name;
}

TEST(Taps, TapsTypedTogetherArePlayedOneAPollWithAReleaseBetween)
{
    const std::vector<Stroke> nnnu = {{3, 10, false}, {3, 10, false}, {3, 10, false}, {0, 10, false}};
    EXPECT_EQ(Polls(nnnu, 900), (std::vector<int>{-1, 3, -1, 3, -1, 3, -1, 0, -1, -1}));
}

TEST(Taps, LoneTapWaitsOutTheRepeatGapThenIsOnePress)
{
    Taps taps;
    taps.stroke(2, 1000, true);
    EXPECT_EQ(taps.poll(1000 + Taps::RepeatGapMs - 1), -1) << "it may still become an auto-repeat";
    EXPECT_EQ(taps.poll(1000 + Taps::RepeatGapMs), 2);
}

TEST(Taps, HeldKeyHoldsItsButtonFromItsFirstStrokeOn)
{
    const std::vector<int> held = Polls(std::vector<Stroke>{{4, 0}} + Every(4, 500, 30, 34), 2000);
    // Pressed at the poll after the repeat gap, held through the repeat
    // (the last stroke at 1490), released after it.
    for (size_t i = 1; i <= 15; i++)
        EXPECT_EQ(held[i], 4) << "poll at " << i * 100;
    for (size_t i = 18; i < held.size(); i++)
        EXPECT_EQ(held[i], -1) << "poll at " << i * 100;
}

// Taps come faster than the board takes presses (two polls each): only the
// newest wait, so that a key acts within about a second, not after every
// tap before it has been played.
TEST(Taps, BacklogIsBounded)
{
    const int64_t left_at = 30 * 41;
    const std::vector<int> held = Polls(Every(3, 0, 41, 30) + std::vector<Stroke>{{1, left_at}}, 10000);
    size_t first_left = held.size();
    for (size_t i = 0; i < held.size() && first_left == held.size(); i++)
        if (held[i] == 1)
            first_left = i;
    ASSERT_LT(first_left, held.size()) << "the left tap is played";
    EXPECT_LE(int64_t(first_left) * 100 - left_at,
              int64_t(Taps::MaxWaiting) * 200 + Taps::RepeatGapMs + 100)
        << "it waits behind MaxWaiting presses at most";
    const std::vector<int> presses = Presses(held);
    EXPECT_GE(std::count(presses.begin(), presses.end(), 3), 6) << "the rights played while they came, and the newest";
}

} // namespace
} // namespace sim::front::live
