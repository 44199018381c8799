// Presses on file: what --record writes and --script reads back.
#include "sim/front/run/options.h"
#include "sim/front/run/record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace sim::front {
namespace {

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
    char path[] = "/tmp/tovanel-record-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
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
    EXPECT_TRUE(read_script(path, read, error)) << error;
    EXPECT_EQ(read, played);
    std::remove(path);
    EXPECT_FALSE(read_script(path, read, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// A folder opens for reading but gives no bytes: taken for an empty
// script, a run would go on without the presses it was asked for.
TEST(Script, AFolderIsNoScript)
{
    char dir[] = "/tmp/tovanel-script-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::vector<Press> presses;
    std::string error;
    EXPECT_FALSE(read_script(dir, presses, error));
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
    rmdir(dir);
}

} // namespace
} // namespace sim::front
