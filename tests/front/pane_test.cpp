// The live board's pane of the program's standard output.
#include "sim/front/live/pane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim::front::live {
namespace {

using Lines = std::vector<std::string>;

TEST(Pane, ProgramLinesShowNewestLast)
{
    const struct {
        const char* name;
        // Each string is one feed, which may end anywhere, even between CR and LF.
        std::vector<std::string> writes;
        // With a count of 4 the first two lines keep their place and 455 and 456 give way; with a
        // count of 2 only the newest show.
        size_t count, width;
        Lines shown;
    } cases[] = {
        {"CR LF endings", {"Tovanel\r\n", "RaspberryHwRevision=2\r\n", "455\r\n"}, 5, 80,
         {"Tovanel", "RaspberryHwRevision=2", "455"}},
        {"only the newest fit", {"a\r\nb\r\nc\r\nd\r\n"}, 2, 80, {"c", "d"}},
        {"the banner and revision stay above the newest", {"Tovanel\r\nRevision=2\r\n455\r\n456\r\n457\r\n46"}, 4,
         80, {"Tovanel", "Revision=2", "457", "46"}},
        {"all fit", {"Tovanel\r\nRevision=2\r\n455\r\n"}, 4, 80, {"Tovanel", "Revision=2", "455"}},
        {"a line in pieces, and one being written", {"45", "5\r", "\n46"}, 5, 80, {"455", "46"}},
        {"cut to the width", {"123456789\n"}, 5, 4, {"1234"}},
        {"control and non-ASCII bytes as '?'", {"a\x1b[2Jb\t\xc3\xa9\n"}, 5, 80, {"a?[2Jb???"}},
        {"empty lines kept", {"\n\nx\n"}, 5, 80, {"", "", "x"}},
        {"a line kept to its first characters", {std::string(Pane::LineLength, 'x'), "y\n"}, 5,
         Pane::LineLength + 1, {std::string(Pane::LineLength, 'x')}},
    };
    for (const auto& c : cases) {
        Pane pane;
        // A "?" stands for one byte, so the two bytes of a UTF-8 letter give two. A full line
        // drops what follows up to its end, as the "y" shows.
        for (const std::string& w : c.writes)
            pane.feed(w);
        EXPECT_EQ(pane.last(c.count, c.width), c.shown) << c.name;
    }
}

TEST(Pane, KeepsItsNewestLines)
{
    Pane pane;
    for (size_t i = 0; i < Pane::KeptLines + 10; i++)
        pane.feed(std::to_string(i) + "\r\n");
    // Asks for more than is kept, so that the pane's own limit decides.
    const Lines all = pane.last(2 * Pane::KeptLines, 80);
    // ASSERT, because front and back of an empty vector are undefined.
    ASSERT_EQ(all.size(), Pane::KeptLines);
    EXPECT_EQ(all.front(), "10");
    EXPECT_EQ(all.back(), std::to_string(Pane::KeptLines + 9));
}

} // namespace
} // namespace sim::front::live
