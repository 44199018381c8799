// Presses on file: what --record writes and --script reads back.
#include "sim/front/run/options.h"
#include "sim/front/run/record.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sim::front {
namespace {

// Spaces around a press, a trailing comment and the CR of a CRLF ending are dropped, and blank or
// comment lines give nothing. A button may be named or numbered: next is 3, light 2. The same
// press written twice stays two presses, and empty text is a valid script.
TEST(Script, LinesArePresses)
{
    const struct {
        const char* text;
        std::vector<Press> presses;
    } cases[] = {
        {"next@1\nup@20\n", {{3, 1}, {0, 20}}},
        {"# a comment\n\n  light@3  \r\n4@7 # trailing\n", {{2, 3}, {4, 7}}},
        {"prev@2\nprev@2\n", {{1, 2}, {1, 2}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<Press> presses;
        std::string error;
        EXPECT_TRUE(parse_script(c.text, presses, error)) << c.text << error;
        EXPECT_EQ(presses, c.presses) << c.text;
    }
}

// Shot steps are accepted only when a list for them is passed as the last argument; without it the
// same line is an error.
TEST(Script, ShotStepsAreTakenWhereAsked)
{
    std::vector<Press> presses;
    std::vector<ShotStep> shots;
    std::string error;
    // The tab after the tick parts it from the file name, which runs on through its own space and
    // stops before the comment.
    EXPECT_TRUE(parse_script("next@3\nshot@3 menu.png\n  shot@40\tmy pictures/end.png # the end\n", presses, error,
                             nullptr, &shots))
        << error;
    EXPECT_EQ(presses, (std::vector<Press>{{3, 3}}));
    EXPECT_EQ(shots, (std::vector<ShotStep>{{3, "menu.png"}, {40, "my pictures/end.png"}}));
    for (const char* line : {"shot@3", "shot@ menu.png", "shot@0 menu.png", "shot@x menu.png"}) {
        EXPECT_FALSE(parse_script(std::string(line) + "\n", presses, error, nullptr, &shots)) << line;
        EXPECT_EQ(error, "line 1: '" + std::string(line) + "' is not shot@TICK FILE") << line;
    }
    // With no @ after it, the word shot does not mark a shot step, so the line gets the message
    // for a press.
    EXPECT_FALSE(parse_script("shot menu.png\n", presses, error, nullptr, &shots));
    EXPECT_EQ(error, "line 1: 'shot menu.png' is not BUTTON@TICK");
    EXPECT_FALSE(parse_script("shot@3 menu.png\n", presses, error)) << "a shot step where none is taken";
}

TEST(Script, BadLineIsNamedByItsNumber)
{
    for (const char* line : {"next", "next@", "next@0", "next@-1", "next@x", "jump@3", "5@3", "next@3 up@4",
                             "next@99999999999999"}) {
        std::vector<Press> presses;
        std::string error;
        EXPECT_FALSE(parse_script(std::string("up@1\n") + line + "\n", presses, error)) << line;
        EXPECT_EQ(error.rfind("line 2: '", 0), 0u) << line << ": " << error;
    }
}

TEST(Script, RecordReadsBackAsTheSamePresses)
{
    const test::TempDir dir;
    const std::string path = dir / "record";
    // The five buttons once each, in rising ticks. The run ends one tick after the last press, so
    // the tick count read back cannot simply be that press's tick.
    const std::vector<Press> played = {{3, 12}, {0, 13}, {2, 40}, {1, 41}, {4, 1000000}};
    {
        Recorder recorder;
        ASSERT_TRUE(recorder.open(path));
        for (const Press& p : played)
            recorder.add(p);
        recorder.close(1000001);
    }
    std::vector<Press> read;
    std::string error;
    std::optional<int64_t> ticks;
    EXPECT_TRUE(read_script(path, read, error, &ticks)) << error;
    EXPECT_EQ(read, played);
    EXPECT_EQ(ticks, 1000001) << "the record states how long the run went";
    std::remove(path.c_str());
    EXPECT_FALSE(read_script(path, read, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// A script is a small regular file of text. A folder opens for reading but
// gives no bytes, a FIFO waits for its writer, a device never ends: each is
// refused at once with its reason, as is a file of bytes that are no text
// (its first such byte named, not echoed).
TEST(Script, OnlyASmallTextFileIsAScript)
{
    const test::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::string large = "next@1\n";
    large.resize(ScriptLimit + 1, '\n');
    // Texts holding a NUL carry an explicit length, as the literal alone would stop there. Columns
    // count from 1: next@2 fills columns 1 to 6, so the 0x7F is in column 7. A lone CR ends no
    // line, and 5000 characters are quoted as 40 and three dots.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.path, "is a folder, not a file"},
        {dir / "fifo", "is a FIFO, not a file"},
        {"/dev/zero", "is a device, not a file"},
        {dir.write("large", large), "is larger than 1048576 bytes"},
        {dir.write("binary", std::string("up@1\nnext@2\x7f" "ELF\0\x01\n", 18)),
         "line 2, column 7: byte 0x7F is not text"},
        {dir.write("nul", std::string("up@1 \0\n", 7)), "line 1, column 6: byte 0x00 is not text"},
        {dir.write("cr", "next@1\rup@2\n"), "line 1: 'next@1\\rup@2' is not BUTTON@TICK"},
        {dir.write("long", "up@1\n" + std::string(5000, 'x') + "\n"),
         "line 2: '" + std::string(40, 'x') + "...' is not BUTTON@TICK"},
    };
    for (const auto& c : cases) {
        std::vector<Press> presses;
        std::string error;
        alarm(10); // a read that blocks ends the test
        EXPECT_FALSE(read_script(c.path, presses, error)) << c.path;
        // Cancelled after the read, or the pending SIGALRM could kill the process in a later case
        // or test.
        alarm(0);
        EXPECT_EQ(error, c.error) << c.path;
    }
    std::vector<Press> presses;
    std::string error;
    // One byte shorter than the refused file, exactly at the limit, which is still accepted; the
    // filler newlines add no presses.
    large.resize(ScriptLimit);
    EXPECT_TRUE(read_script(dir.write("largest", large), presses, error)) << error;
    EXPECT_EQ(presses, (std::vector<Press>{{3, 1}}));
}

} // namespace
} // namespace sim::front
