// The one model of a run under tovanel-sim and the page: the page's address
// read by the command line's table with its words, and a run's presses and
// last tick in a program of any sleep.
#include "sim/front/captures/table.h"
#include "sim/front/run/options.h"
#include "sim/front/run/run.h"
#include "sim/sim.h"
#include "support/files.h"
#include "support/tiny_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using sim::front::Press;
using RunOf = sim::front::Run; // gtest's Test has a Run() of its own

std::vector<std::string> Address(const std::string& query, RunOf& run)
{
    sim::reset();
    return sim::front::parse_address(query, run);
}

TEST(PageAddress, NamesEveryUnknownOrIllFormedParameter)
{
    const struct {
        std::string query;
        std::vector<std::string> problems;
    } cases[] = {
        {"", {}},
        {"?revision=1&temp=61200&script=next@10,up@12&ticks=40&fast=1&paused=0", {}},
        {"?fast=yes&paused=true&foo=bar",
         {"bad fast 'yes': expected 1 or 0", "bad paused 'true': expected 1 or 0", "unknown parameter 'foo'"}},
        {"?script=next@50&ticks=20", {"the press next@50 comes after the last tick (20)"}},
        {"?revision=3&ticks=-1", {"bad revision '3': expected a whole number from 0 to 2",
                                  "bad ticks '-1': expected a whole number from 0 to 1099511627776"}},
        {"?temp=warm", {"bad temp 'warm': expected a whole number from -1000000 to 1000000, or none"}},
        {"?script=nope@3", {"bad script 'nope@3': expected BUTTON@TICK, BUTTON 0..4 or up, prev, light, next, "
                            "down, TICK 1 or more"}},
        {"?ascii=1&png=x.png", {"unknown parameter 'ascii'", "unknown parameter 'png'"}},
        {"?fast", {"bad fast '': expected 1 or 0"}},
        {"?%66ast=1&&script=next%4010", {}}, // escapes decoded, empty parts skipped
        {"?ti%0Acks=4&temp=%1B[2J", {"unknown parameter 'ti\\ncks'",   // control bytes shown, not sent
                                     "bad temp '\\x1B[2J': expected a whole number from -1000000 to 1000000, or none"}},
    };
    for (const auto& c : cases) {
        RunOf run;
        EXPECT_EQ(Address(c.query, run), c.problems) << c.query;
    }
}

TEST(PageAddress, TakesWhatTheCommandLineTakesWithTheSameWords)
{
    RunOf page, line;
    ASSERT_EQ(Address("?revision=1&temp=61200&script=next@10,up@12&ticks=40&fast=1&paused=1", page),
              std::vector<std::string>{});
    EXPECT_EQ(sim::board_revision(), 1);
    EXPECT_EQ(page.ticks, 40);
    EXPECT_EQ(page.presses, (std::vector<Press>{{3, 10}, {0, 12}}));
    EXPECT_TRUE(page.fast);
    EXPECT_TRUE(page.paused);

    const char* argv[] = {"tovanel-sim", "--ticks", "40", "--press", "next@10", "--press", "up@12", "--temp", "none"};
    EXPECT_EQ(sim::front::parse(9, const_cast<char**>(argv), line), "");
    EXPECT_EQ(line.presses, page.presses);
    EXPECT_EQ(line.ticks, page.ticks);

    // The same check, the same words, the option named as each names it.
    RunOf late_page, late_line;
    const char* late[] = {"tovanel-sim", "--ticks", "20", "--press", "next@50"};
    EXPECT_EQ(Address("?ticks=20&script=next@50", late_page).at(0),
              sim::front::parse(5, const_cast<char**>(late), late_line));
    const char* bad[] = {"tovanel-sim", "--revision", "3"};
    EXPECT_EQ("bad --revision '3'" + Address("?revision=3", late_page).at(0).substr(16),
              sim::front::parse(3, const_cast<char**>(bad), late_line));
}

// What tovanel-sim's command line of these words says is wrong with it.
std::string Parsed(std::vector<std::string> words)
{
    words.insert(words.begin(), "tovanel-sim");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    sim::reset();
    RunOf run;
    return sim::front::parse(static_cast<int>(argv.size()), argv.data(), run, sim::front::capture::options());
}

// A path is the user's, and may hold any byte: in an error its control
// bytes are shown as escapes, so that the error stays one line.
TEST(CommandLine, PathsInErrorsAreShownNotSent)
{
    const test::TempDir dir;
    const std::string folder = dir / "a\nb", shown = dir / "a\\nb";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string twice = dir / "x\x1B[2J";
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--ticks", "1", "--script", folder}, "--script " + shown + ": is a folder, not a file"},
        {{"--ticks", "1", "--temp-file", folder}, "--temp-file " + shown + ": is a folder, not a file"},
        {{"--ticks", "1", "--file", "/proc/loadavg=" + folder}, "--file " + shown + ": is a folder, not a file"},
        {{"--record", folder}, "--record " + shown + ": is a folder"},
        {{"--record", folder + "/c\td/r.txt"}, "--record " + shown + "/c\\td/r.txt: no folder " + shown + "/c\\td"},
        {{"--ticks", "1", "--png", twice, "--gif", twice},
         "--png and --gif name the same file " + dir / "x\\x1B[2J" + "; give each its own"},
        {{"--ticks", "1", "--script", dir.write("s", "shot@1 " + dir / "p\t.png\n"), "--png", dir / "p\t.png"},
         "shot@1 " + dir / "p\\t.png and --png name the same file " + dir / "p\\t.png; give each its own"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.words), c.error) << c.words.at(0);
}

// A shot step's picture is an output as --png's is: a path that another
// output names too, however it is spelt, is refused before the run, as is
// one that names a script of the run, which the output would overwrite,
// or a picture that --shots takes; the record alone may go on from its own
// script.
TEST(CommandLine, OutputsShareNoFileWithEachOtherOrAScript)
{
    const test::TempDir dir;
    const std::string script = dir / "s.txt", presses = dir.write("presses.txt", "next@1\n");
    const std::string a = dir / "a.png", a_too = dir.path + "/./a.png", b = dir / "b.png";
    const std::string here = std::filesystem::current_path() / "here.png";
    const struct {
        std::string steps;              // the text of the script
        std::vector<std::string> words; // after --ticks 9 --script SCRIPT
        std::string error;
    } cases[] = {
        {"shot@1 " + a + "\n", {"--png", a_too}, "shot@1 " + a + " and --png name the same file " + a_too},
        {"shot@1 " + a_too + "\n", {"--record", a}, "shot@1 " + a_too + " and --record name the same file " + a},
        {"shot@1 " + a + "\nshot@5 " + a_too + "\n", {},
         "shot@1 " + a + " and shot@5 " + a_too + " name the same file " + a_too},
        {"shot@2 " + a + "\nshot@2 " + a + "\n", {}, "shot@2 " + a + " and shot@2 " + a + " name the same file " + a},
        {"shot@3 " + dir.path + "/./s.txt\n", {},
         "shot@3 " + dir.path + "/./s.txt and --script name the same file " + script},
        {"shot@3 " + presses + "\n", {"--script", presses},
         "shot@3 " + presses + " and --script name the same file " + presses},
        {"shot@4 here.png\n", {"--bus-log", here}, "shot@4 here.png and --bus-log name the same file " + here},
        {"next@1\n", {"--png", script}, "--png and --script name the same file " + script},
        {"next@1\n", {"--vcd", dir.path + "/./s.txt"}, "--vcd and --script name the same file " + script},
        {"next@1\n", {"--record", script}, ""},
        {"next@1\n", {"--png", dir / "v/0-logo.png", "--shots", dir / "v"},
         "--png and --shots name the same file " + dir / "v/0-logo.png"},
        {"shot@2 " + dir / "v/./0-logo.png\n", {"--shots", dir / "v/"},
         "shot@2 " + dir / "v/./0-logo.png and --shots name the same file " + dir / "v//0-logo.png"},
        {"shot@1 " + a + "\nshot@5 " + b + "\n", {"--gif", dir / "c.gif"}, ""},
    };
    for (const auto& c : cases) {
        dir.write("s.txt", c.steps);
        std::vector<std::string> words = {"--ticks", "9", "--script", script};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(Parsed(words), c.error.empty() ? "" : c.error + "; give each its own") << c.steps;
    }
}

// A program's twin speaks as itself, by the name it was started with.
TEST(CommandLine, NamesTheProgramAsItWasStarted)
{
    for (const auto& [first, name] : {std::pair{"/opt/board/bin/clock-sim", "clock-sim"}, std::pair{"./my\tclock", "my\\tclock"},
                                      std::pair{"tovanel-sim", "tovanel-sim"}}) {
        RunOf run;
        const char* argv[] = {first, "--help"};
        sim::reset();
        EXPECT_EQ(sim::front::parse(2, const_cast<char**>(argv), run), "");
        EXPECT_EQ(sim::front::program_name(), name);
        EXPECT_EQ(sim::front::usage().rfind("usage: " + std::string(name) + " [OPTION]... [-- ARGUMENT...]\n", 0), 0u)
            << first;
    }
}

// A run of a program that sleeps 50 ms or 1 s a loop: its presses land in
// their ticks and its end comes after its last tick, as in the demo's.
RunOf* Steered = nullptr;
std::vector<int64_t> Ends;

void Steer(uint64_t tick, uint32_t)
{
    const int64_t t = static_cast<int64_t>(tick);
    if (sim::front::after_last_tick(*Steered, t))
        Ends.push_back(t);
    sim::front::hold_buttons(*Steered, t, t == 5 ? 3 : -1);
}

TEST(RunModel, PressesAndTheEndComeInTheirTicksWhateverTheSleep)
{
    for (const uint32_t ms : {50u, 1000u, 100u}) {
        sim::reset();
        RunOf run;
        run.ticks = 6;
        run.presses = {{3, 2}, {0, 3}, {3, 3}};
        Steered = &run;
        Ends.clear();
        sim::on_tick(&Steer);
        EXPECT_EQ(test::tiny_program(1, 5, ms, 8), (std::vector<int>{2, 3, 5})) << ms << " ms: presses and a tap";
        EXPECT_EQ(Ends, std::vector<int64_t>{7}) << ms << " ms";
    }
    sim::on_tick(nullptr);
}

} // namespace
