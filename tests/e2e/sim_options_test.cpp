// tovanel-sim's command line from the outside: a bad option is one line
// and status 2 before anything runs, and the run's own failures end it
// with a status that says so.
#include "e2e/run.h"
#include "sim/sim.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Path of the demo's simulator binary, set by the build. The tests start it as a separate process
// through test::run, hand it one shell string of arguments and judge it by exit status, standard
// output and standard error alone. Because a shell reads that string, quotes, redirections and
// /dev/full can stand among the arguments. Files that a run needs are written into a test::TempDir
// first, and their paths are then put into the arguments. Some tests start the twin of another
// program instead, to tell the demo's own behaviour from what all twins share.
const std::string Sim = TOVANEL_SIM_BIN;

// Follows symbolic links and accepts a file of any type. Every failure of stat counts as absent,
// not just a missing name.
bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(SimOptions, BadValueIsOneLineNamingTheOptionAndWhatItTakes)
{
    const test::TempDir dir;
    const std::string script = dir.write("bad.txt", "up@1\nup@x\n");
    // Nobody opens the writing end of this FIFO. A program that opened it for ordinary blocking
    // reading would wait for ever, so its type must be found out before it is read.
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The length 9 is given because the bytes hold NULs: without it the string would end after
    // seven. The literal is split after \x7f because E and F are hexadecimal digits and would be
    // taken into the escape.
    const std::string binary = dir.write("binary", std::string("\x7f" "ELF\x02\x01\x01\0\0", 9));
    // Several values sit just past a limit: revision 3 where 2 is the highest, scale 17 where 16
    // is, hour 24, 29 February in a year that is no leap year, and a count of twenty nines that
    // does not fit into 64 bits. In the rows that build paths, / binds tighter than +, so dir /
    // "v" is joined before the text around it.
    const struct {
        // Passed to the shell as it stands, so a value with a blank or an empty value needs its
        // own quotes, as in --ticks ' 5' and --png ''.
        std::string args;
        // The start of the message after the program's name. It may stop early where the rest is
        // of no interest to the row.
        std::string says;
    } cases[] = {
        {"--ticks x", "bad --ticks 'x': expected a whole number from 0 to 1099511627776"},
        {"--ticks -1", "bad --ticks '-1': expected a whole number from 0 to"},
        {"--ticks", "--ticks needs a value: N"},
        {"--ticks 99999999999999999999", "bad --ticks '99999999999999999999'"},
        {"--revision 3", "bad --revision '3': expected a whole number from 0 to 2"},
        {"--temp warm", "bad --temp 'warm': expected a whole number from -1000000 to 1000000"},
        {"--press next", "bad --press 'next': expected BUTTON@TICK"},
        {"--press nope@3", "bad --press 'nope@3'"},
        {"--press next@0", "bad --press 'next@0'"},
        {"--glass big", "bad --glass 'big': expected half or braille"},
        {"--glass quad", "bad --glass 'quad': expected half or braille"},
        {"--clock 2026-12-24", "bad --clock '2026-12-24': expected a time of day as YYYY-MM-DDTHH:MM:SS"},
        {"--clock 2026-02-29T12:00:00", "bad --clock '2026-02-29T12:00:00'"},
        {"--clock 2026-12-24T24:00:00", "bad --clock '2026-12-24T24:00:00'"},
        {"--clock 1969-12-31T23:59:59", "bad --clock '1969-12-31T23:59:59'"},
        {"--clock 2026-12-24T18:00:00x", "bad --clock '2026-12-24T18:00:00x'"},
        {"--file loadavg=x", "bad --file 'loadavg=x': expected PATH=FILE with PATH absolute"},
        {"--file /proc/loadavg=", "bad --file '/proc/loadavg=': expected PATH=FILE"},
        {"--ticks 1 --file /proc/loadavg=" + dir.path, "--file " + dir.path + ": is a folder, not a file"},
        {"--scale 17 --ticks 1", "bad --scale '17': expected 1..16"},
        {"--bogus", "unknown option '--bogus'"},
        {"extra", "unknown option 'extra'"},
        {"--tour --ticks 5", "--tour takes the buttons itself"},
        {"--live --ticks 5", "--live runs until it is ended"},
        {"--shots " + dir / "v" + " --ticks 5", "--shots steers the run itself"},
        {"--ticks 3 --press next@4", "the press next@4 comes after the last tick (3)"},
        {"--ticks 3 --script " + script, "--script " + script + ": line 2: 'up@x' is not BUTTON@TICK"},
        {"--ticks 3 --script " + dir / "none", "--script " + dir / "none" + ": No such file or directory"},
        {"--ticks 3 --script " + fifo, "--script " + fifo + ": is a FIFO, not a file"},
        {"--ticks 3 --script /dev/zero", "--script /dev/zero: is a device, not a file"},
        {"--ticks 3 --script " + binary, "--script " + binary + ": line 1, column 1: byte 0x7F is not text"},
        {"--ticks 3 --temp-file " + fifo, "--temp-file " + fifo + ": is a FIFO, not a file"},
        {"--ticks 3 --temp-file /dev/zero", "--temp-file /dev/zero: is a device, not a file"},
        {"--ticks 3 --temp-file " + dir.path, "--temp-file " + dir.path + ": is a folder, not a file"},
        {"--ticks 3 --temp-file " + dir.write("big", std::string(5000, '4')),
         "--temp-file " + dir / "big" + ": is larger than 4096 bytes"},
        {"--ticks 3 --record " + dir / "r.txt", "--record records the live board"},
        {"--ticks 3 --glass braille", "--glass chooses the live board's cells"},
        {"--record " + dir / "no/r.txt", "--record " + dir / "no/r.txt" + ": no folder " + dir / "no"},
        {"--record " + dir.path, "--record " + dir.path + ": is a folder"},
        {"--ticks 5 --ticks 6", "--ticks is given twice; give it once"},
        {"--ticks ' 5'", "bad --ticks ' 5': expected a whole number from 0 to"},
        {"--ticks +5", "bad --ticks '+5': expected a whole number from 0 to"},
        {"--ticks 2 --temp 40000 --temp-file " + script, "--temp-file and --temp both set the thermal zone"},
        {"--ticks 2 --no-thermal --temp 40000", "--temp and --no-thermal both set the thermal zone"},
        {"--ticks 2 --png " + dir / "x" + " --gif " + dir / "x", "--png and --gif name the same file " + dir / "x"},
        {"--ticks 2 --vcd " + dir / "x" + " --bus-log " + dir.path + "/./x", "--vcd and --bus-log name the same file"},
        {"--ticks 2 --png " + dir / "x" + " --script " + dir.write("shot", "shot@2 " + dir.path + "/./x\n"),
         "shot@2 " + dir.path + "/./x and --png name the same file " + dir / "x"},
        {"--ticks 2 --png ''", "bad --png '': expected a file name"},
        {"--live", "--live needs a terminal on standard input and output"},
        {"", "not on a terminal: give --ticks N, --tour or --shots DIR"},
    };
    for (const auto& c : cases) {
        // The harness collects standard output, so it is no terminal here. The row with --live and
        // the row with no arguments depend on that.
        const test::Run r = test::run(Sim, c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args << ": the program does not start";
        // Compares a prefix but shows the whole message on failure: the expected text is the 13
        // characters of "tovanel-sim: ", then says, then whatever the real message has beyond that
        // length. For "--ticks needs a value: N", 24 characters long, the first 37 are really
        // compared. std::min keeps substr from throwing when the message is shorter than that.
        EXPECT_EQ(r.err, "tovanel-sim: " + c.says + r.err.substr(std::min(r.err.size(), 13 + c.says.size())))
            << c.args;
        // The first newline must also be the last character. For empty output both sides are the
        // largest size_t and agree, so it is the comparison before this one that catches a missing
        // message.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.args << ": one line\n" << r.err;
        EXPECT_TRUE(r.err.ends_with("; try --help\n")) << c.args << ": " << r.err;
    }
}

TEST(SimOptions, NothingIsWrittenBeforeEveryOptionIsGood)
{
    const test::TempDir dir;
    // The bad --temp stands last on purpose. A program that opened its output files while still
    // reading options would already have created both by the time it came to "hot".
    const test::Run r =
        test::run(Sim, "--gif " + dir / "g.gif" + " --vcd " + dir / "w.vcd" + " --ticks 2 --temp hot");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(Exists(dir / "g.gif"));
    EXPECT_FALSE(Exists(dir / "w.vcd"));
}

TEST(SimOptions, HelpListsTheOptionsInEightyColumns)
{
    const test::Run help = test::run(Sim, "--help");
    EXPECT_EQ(test::run(Sim, "-h").out, help.out) << "-h is --help";
    const test::Run version = test::run(Sim, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tovanel-sim (Tovanel) " TOVANEL_VERSION "\n");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // help starts with these words.
    EXPECT_EQ(help.out.rfind("usage: tovanel-sim", 0), 0u);
    // The newline and two blanks put in front of each name demand an entry of its own in the list;
    // a mention inside a paragraph does not count.
    for (const char* option : {"--ticks N", "--press BUTTON@TICK", "--script FILE", "--record FILE", "--glass",
                               "--png FILE", "--gif FILE", "--strict", "--help"})
        EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
    size_t start = 0;
    // Each turn measures one line without its newline, so exactly 80 still passes. The length is
    // in bytes, which equals columns only as long as the help is plain ASCII.
    for (size_t nl; (nl = help.out.find('\n', start)) != std::string::npos; start = nl + 1)
        EXPECT_LE(nl - start, 80u) << help.out.substr(start, nl - start);
    // Every write to /dev/full fails for lack of space. With buffered output that may come to
    // light only at the final flush, so the status has to be settled after it.
    EXPECT_EQ(test::run(Sim, "--help >/dev/full").status, 1) << "a help that could not be written";
}

TEST(SimOptions, WordsAfterTwoDashesAreTheProgramsOwnArguments)
{
    // The twin reads its options before main; main gets its name and the
    // words after "--" alone, whatever they look like.
    const struct {
        const char* args;
        // One word a line, in order. Only the first "--" separates; in the last row the second one
        // is a word like any other and reaches main.
        const char* own; // what main printed after its name
    } cases[] = {
        {"--ticks 2", ""},
        {"--ticks 2 --", ""},
        {"--ticks 2 -- --file /proc/loadavg -v", "--file\n/proc/loadavg\n-v\n"},
        {"--ticks 2 --ascii -- --ticks 9 --help --", "--ticks\n9\n--help\n--\n"},
    };
    const std::string twin = TOVANEL_ARGUMENTS_BIN;
    for (const auto& c : cases) {
        const test::Run r = test::run(twin, c.args);
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        // The twin prints argc on the first line, its name on the second, then one line for each
        // word and at last the glass. name and own are the offsets where the second and third
        // lines start.
        const size_t name = r.out.find('\n') + 1, own = r.out.find('\n', name) + 1;
        const std::string words = r.out.substr(own, r.out.find("== glass") - own);
        // argc counts the name too, hence the 1 added to the number of words. The row with --file,
        // /proc/loadavg and -v has three newlines in words, so the first line must be 4; the rows
        // without words need 1.
        EXPECT_EQ(r.out.substr(0, name), std::to_string(1 + std::count(words.begin(), words.end(), '\n')) + "\n")
            << c.args << ": argc\n" << r.out;
        EXPECT_EQ(words, c.own) << c.args;
    }
    // The same words as in the third row, but without the separator. Here --file is the twin's own
    // option, and /proc/loadavg lacks the =FILE part it needs.
    EXPECT_EQ(test::run(twin, "--ticks 2 --file /proc/loadavg").status, 2) << "before --: the twin's";
}

TEST(SimOptions, TwinOfAProgramWithoutViewsNamesOnlyTheRunsItTakes)
{
    // --tour and --shots walk the demo's views; another program's twin
    // refuses them, so it does not offer them either.
    const std::string twin = TOVANEL_ARGUMENTS_BIN;
    const test::Run r = test::run(twin);
    EXPECT_EQ(r.status, 2);
    // The whole message is compared, so an added offer of --tour or --shots would fail the test as
    // surely as a changed word.
    EXPECT_EQ(r.err,
              "tovanel-arguments-sim: not on a terminal: give --ticks N for a run in virtual time; try --help\n");
    // The help's paragraphs as one line each.
    const auto unwrapped = [](std::string text) {
        // The help is wrapped to the width of the screen, so a phrase may be cut at any blank.
        // With each newline turned into a blank, the search does not depend on where the lines
        // break.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    const std::string help = unwrapped(test::run(twin, "--help").out);
    EXPECT_NE(help.find(" Elsewhere give --ticks N. "), std::string::npos) << help;
    EXPECT_NE(unwrapped(test::run(Sim, "--help").out).find(" Elsewhere give --ticks N, --tour or --shots DIR. "),
              std::string::npos);
}

TEST(SimOptions, HelpSpeaksOfTheProgramInItsOwnWords)
{
    // The demo's words are the demo's: another program's twin is named and
    // its buttons called as its tovanel_add_program says, or by the board's
    // names of the buttons when it says nothing.
    const struct {
        std::string twin;
        // has lists phrases the help must contain and lacks those it must not. Both are plain
        // substrings, so "view" in lacks also rules out "views" and "preview".
        std::vector<std::string> has, lacks;
    } cases[] = {
        {Sim,
         {"Runs Tovanel board demo on", "Up or + contrast up", "Left previous view", "Space or b backlight",
          "--tour", "DIR/0-logo.png"},
         {}},
        {TOVANEL_ARGUMENTS_BIN,
         {"Runs tovanel-arguments on", "Up or + up,", "Left prev,", "Space or b light,", "Right next,",
          "Down or - down;"},
         {"contrast", "view", "demo", "backlight", "--tour", "--shots", "logo"}},
        {TOVANEL_UNRULY_BIN, {"Runs Unruly program on", "Right loop for ever,"}, {"contrast", "view", "demo"}},
    };
    for (const auto& c : cases) {
        std::string help = test::run(c.twin, "--help").out;
        std::replace(help.begin(), help.end(), '\n', ' ');
        // Collects every phrase that is amiss, so that one failure of a twin names them all and
        // prints its help only once.
        std::string wrong;
        for (const std::string& words : c.has)
            if (help.find(words) == std::string::npos)
                wrong += " without '" + words + "'";
        for (const std::string& words : c.lacks)
            if (help.find(words) != std::string::npos)
                wrong += " with '" + words + "'";
        EXPECT_EQ(wrong, "") << c.twin << " --help:\n" << help;
    }
}

TEST(SimOptions, ProgramThatNeverSleepsEndsTheRunWithItsReason)
{
    // Its ticks would never come: no hang, but the reason.
    const test::Run r = test::run(TOVANEL_ARGUMENTS_BIN, "--ticks 5 -- draw");
    EXPECT_EQ(r.status, 2);
    // The number is taken from the simulator's own constant, so the limit can be changed there
    // without touching this text.
    EXPECT_EQ(r.err, "tovanel-arguments-sim: the program drew " + std::to_string(sim::SleeplessFrames) +
                         " pictures without sleeping once; the virtual board's ticks are the program's sleeps "
                         "(SleepMs, usleep, ...), so the run would wait for ever: give its loop a sleep\n");
}

TEST(SimOptions, MissingTemperatureFileIsAWarning)
{
    // Four ticks are enough for the demo to reach a temperature reading, so the run really meets
    // the missing file. As standard error is compared whole, the warning must also come just once.
    const test::Run r = test::run(Sim, "--ticks 4 --ascii --temp-file /nonexistent/temp");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "tovanel-sim: warning: --temp-file /nonexistent/temp: No such file or directory; the thermal "
                     "zone reads as missing until it can be read\n");
    EXPECT_NE(r.out.find("== glass after 4 ticks"), std::string::npos) << "the run goes on";
}

TEST(SimOptions, RunEndsAtOnceWithoutATerminalOrAnEnd)
{
    // Standard output into a file or a pipe, nothing to end the run: it
    // does not stream the live board's escapes there.
    const test::TempDir dir;
    // The redirection in the arguments takes the place of the harness's own capture, so what the
    // program wrote has to be looked for in the file.
    const test::Run to_file = test::run(Sim, ">" + dir / "f");
    EXPECT_EQ(to_file.status, 2);
    std::ifstream f(dir / "f");
    EXPECT_EQ(f.peek(), std::ifstream::traits_type::eof()) << "nothing written";
    // The pipeline needs a shell of its own, and its status is that of head, which is why 0 is
    // expected although the simulator refuses to run. If it did stream, head would stop after 1000
    // bytes and the test would fail instead of hanging.
    const test::Run to_pipe = test::run("/bin/sh", "-c '" + Sim + " 2>/dev/null | head -c 1000'");
    EXPECT_EQ(to_pipe.status, 0);
    EXPECT_EQ(to_pipe.out, "") << "nothing written into the pipe";
}

TEST(SimOptions, WriteErrorOnStandardOutputEndsNonZero)
{
    // The run with --png writes its picture without trouble, so only the loss of standard output
    // can make it fail. Status 1 keeps such a failure apart from the 2 of a bad option.
    for (const char* args : {"--ticks 3", "--tour", "--ticks 3 --png /dev/null"}) {
        const test::Run r = test::run(Sim, std::string(args) + " >/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err, "tovanel-sim: cannot write standard output\n") << args;
    }
}

TEST(SimOptions, ScriptPlaysAsThePressesItHolds)
{
    const test::TempDir dir;
    // Holds what a script may contain besides presses: a comment line, blanks around a press, an
    // empty line and a comment behind a press.
    const std::string script = dir.write("s.txt", "# played\nlight@2\n up@3 \nnext@5\n\nnext@9 # the last tick\n");
    const test::Run scripted = test::run(Sim, "--ticks 9 --ascii --script " + script);
    const test::Run pressed = test::run(Sim, "--ticks 9 --ascii --press light@2 --press up@3 --press next@5 "
                                             "--press next@9");
    ASSERT_EQ(scripted.status, 0) << scripted.err;
    EXPECT_EQ(scripted.out, pressed.out);
    // Two runs that both ignored their presses would be equal as well. An untouched board reports
    // backlight on and contrast 8, so this line proves that light@2 and up@3 arrived.
    EXPECT_NE(scripted.out.find("(backlight off, contrast 10)"), std::string::npos);
    const test::Run both = test::run(Sim, "--ticks 9 --ascii --press light@2 --script " + dir.write("t", "up@3\n"));
    EXPECT_NE(both.out.find("(backlight off, contrast 10)"), std::string::npos) << "--press and --script together";
    // A record states its ticks: alone it runs for them, --ticks overrides.
    const std::string record = dir.write("r.txt", "light@2\nup@3\nnext@5\nnext@9\n# ended after 9 ticks: replay\n");
    // No --ticks is given and there is no terminal, so the length can come only from the record's
    // closing comment.
    const test::Run replayed = test::run(Sim, "--ascii --script " + record);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, pressed.out) << "the record's nine ticks";
    EXPECT_NE(test::run(Sim, "--ascii --ticks 12 --script " + record).out.find("== glass after 12 ticks"), std::string::npos);
}

} // namespace
