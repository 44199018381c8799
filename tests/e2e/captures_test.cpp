// tovanel-sim's captures from the outside: every row of the captures'
// table, the PNG and the GIF against the glass it prints, --shots, the
// VCD's lines and sigrok's decoding of it against the bus log, outputs that
// cannot be written, and a reader that leaves early.
#include "e2e/run.h"
#include "front/readback.h"
#include "sim/front/captures/table.h"
#include "sim/front/run/options.h"
#include "sim/sim.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string Sim = TOVANEL_SIM_BIN;
constexpr int Margin = 6;

using sim::front::capture::Capture;
using sim::front::capture::table;
using test::TempDir;

// The run that tovanel-sim makes of these words, or the error.
std::string Parsed(std::vector<std::string> words, sim::front::Run& run)
{
    words.insert(words.begin(), "tovanel-sim");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    sim::reset();
    return sim::front::parse(static_cast<int>(argv.size()), argv.data(), run, sim::front::capture::options());
}

// The options that write a file of the run: each whole file of the table,
// and the live board's record.
std::vector<std::string> FileOutputs()
{
    std::vector<std::string> outputs = {"--record"};
    for (const Capture& c : table())
        if (c.whole_file)
            outputs.push_back(c.option);
    return outputs;
}

// The words that ask for row c's output at path: its option, or for the
// shot steps, which have none, a script of one in dir.
std::vector<std::string> Asking(const Capture& c, const std::string& path, const TempDir& dir)
{
    if (c.option)
        return {c.option, path};
    return {"--script", dir.write("shot.txt", "shot@1 " + path + "\n")};
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

// Each row of the table on its own: named in the help, its output written
// by a run (a file, or a folder with files in it), and a whole file or a
// shot step's picture refused on a path that another output of the run
// names too.
TEST(CaptureTable, EveryRowIsInTheHelpWrittenAndGivenAFileOfItsOwn)
{
    const std::string help = test::run(Sim, "--help").out;
    for (const Capture& c : table()) {
        const std::string option = c.option ? c.option : "a shot step";
        if (c.option)
            EXPECT_NE(help.find("\n  " + option + " " + c.value + " "), std::string::npos) << option << " in the help";
        else
            EXPECT_NE(help.find("shot@TICK"), std::string::npos) << "the shot steps in the help of --script";

        const TempDir dir;
        const std::string path = dir / "out";
        sim::front::Run asked;
        ASSERT_EQ(Parsed(Asking(c, path, dir), asked), "") << option;
        const std::string ticks = asked.ends_itself() ? "" : "--ticks 3 ";
        const test::Run r = test::run(Sim, ticks + Joined(Asking(c, path, dir)));
        ASSERT_EQ(r.status, 0) << option << ": " << r.err;
        if (c.whole_file || !c.option)
            EXPECT_TRUE(std::filesystem::is_regular_file(path) && std::filesystem::file_size(path) > 0)
                << option << ": a file written";
        else
            EXPECT_TRUE(std::filesystem::is_directory(path) && !std::filesystem::is_empty(path))
                << option << ": a folder with files";

        if (c.option && !c.whole_file)
            continue;
        for (const std::string& other : FileOutputs()) {
            if (other == option)
                continue;
            sim::front::Run shared;
            std::vector<std::string> words = {"--ticks", "1", other, dir / "x"};
            for (const std::string& word : Asking(c, dir / "./x", dir))
                words.push_back(word);
            const std::string error = Parsed(words, shared);
            const std::string named = c.option ? option : "shot@1 " + dir / "./x", ends = " name the same file ";
            EXPECT_TRUE(error.starts_with(other + " and " + named + ends) || error.starts_with(named + " and " + other + ends))
                << option << " after " << other << ": " << error;
        }
    }
}

// The 64 rows of '#' and '.' after the "== glass" heading of --ascii.
std::vector<std::string> AsciiGlass(const std::string& out)
{
    const auto lines = test::lines(out);
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].rfind("== glass", 0) == 0 && i + 65 <= lines.size())
            return {lines.begin() + long(i) + 1, lines.begin() + long(i) + 65};
    return {};
}

// Every pixel of the picture: the background colour of the corner where
// the glass is light, one other colour where it is dark.
void ExpectShowsGlass(const readback::Image& img, const std::vector<std::string>& glass, int scale,
                      const std::string& what)
{
    ASSERT_EQ(glass.size(), 64u) << what;
    ASSERT_EQ(img.width, (128 + 2 * Margin) * scale) << what;
    ASSERT_EQ(img.height, (64 + 2 * Margin) * scale) << what;
    const readback::Colour bg = img.at(0, 0);
    std::set<readback::Colour> inks;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            const int gx = x / scale - Margin, gy = y / scale - Margin;
            const bool dark = gx >= 0 && gx < 128 && gy >= 0 && gy < 64 && glass[size_t(gy)][size_t(gx)] == '#';
            if (dark)
                inks.insert(img.at(x, y));
            else
                ASSERT_EQ(img.at(x, y), bg) << what << ": light pixel " << x << "," << y;
        }
    ASSERT_EQ(inks.size(), 1u) << what << ": one ink";
    EXPECT_NE(*inks.begin(), bg) << what;
}

TEST(Captures, PngAndGifShowTheGlassAtEveryScale)
{
    struct {
        int scale;
        bool lit;
        std::string options;
    } cases[] = {
        {4, true, "--press next@20 --press next@22"}, // the default scale
        {1, true, "--scale 1 --press next@20 --press next@22"},
        {3, false, "--scale 3 --press next@20 --press light@24 --press up@26"}, // contrast 11
    };
    readback::Colour lit_bg{};
    for (const auto& c : cases) {
        const TempDir dir;
        const std::string what = "scale " + std::to_string(c.scale);
        const test::Run r = test::run(Sim, "--ticks 30 --ascii --strict " + c.options + " --png " + dir / "g.png"
                                               + " --gif " + dir / "g.gif");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "") << "no faults in a clean run";
        const auto glass = AsciiGlass(r.out);
        const auto png = readback::png(dir / "g.png");
        ASSERT_TRUE(png) << what;
        ExpectShowsGlass(*png, glass, c.scale, what + " PNG");

        const auto gif = readback::gif(dir / "g.gif");
        ASSERT_TRUE(gif) << what;
        ASSERT_FALSE(gif->screens.empty());
        EXPECT_TRUE(gif->screens.back() == *png) << what << ": the film ends on the glass of the PNG";
        int total = 0;
        for (int d : gif->delays)
            total += d;
        EXPECT_EQ(total, 31 * 10) << what << ": the start-up upload and 30 ticks, 100 ms each";
        for (size_t i = 1; i < gif->screens.size(); i++)
            EXPECT_FALSE(gif->screens[i] == gif->screens[i - 1]) << what << ": equal frames " << i - 1 << ", " << i;
        if (c.lit)
            lit_bg = png->at(0, 0);
        else
            EXPECT_NE(png->at(0, 0), lit_bg) << "the backlight is off";
    }
}

TEST(Captures, GifMergesTheTicksOfAStillView)
{
    const TempDir dir;
    // The bitmap view from tick 3 on does not change.
    const test::Run r = test::run(Sim, "--ticks 12 --press next@1 --press next@3 --scale 1 --gif " + dir / "s.gif");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto gif = readback::gif(dir / "s.gif");
    ASSERT_TRUE(gif);
    ASSERT_GE(gif->delays.size(), 2u);
    EXPECT_EQ(gif->delays.back(), 10 * 10) << "ticks 3 to 12 in one frame";
}

TEST(Captures, ShotsTakeEveryViewAndDocsShowThem)
{
    const TempDir dir;
    const test::Run r = test::run(Sim, "--shots " + dir / "views");
    ASSERT_EQ(r.status, 0) << r.err;
    const char* names[] = {"0-logo", "1-temperature", "2-bitmap", "3-fonts", "4-vector", "5-bubbles", "6-text"};
    std::vector<readback::Image> shots;
    for (const char* name : names) {
        const auto img = readback::png(dir / "views/" + name + ".png");
        ASSERT_TRUE(img) << name;
        EXPECT_EQ(img->width, 140 * 4) << name;
        for (const auto& before : shots)
            EXPECT_FALSE(before == *img) << name << " is a view of its own";
        shots.push_back(*img);
        const auto committed = readback::png(std::string(TOVANEL_SOURCE_DIR) + "/docs/views/" + name + ".png");
        EXPECT_TRUE(committed && *committed == *img)
            << "docs/views/" << name << ".png is not what --shots makes now: run tools/views";
    }
    // Banner, revision, and a reading every fourth tick; the sleep of the
    // last tick ends the run before its reading.
    EXPECT_EQ(test::lines(r.out).size(), 2u + (std::size(names) * 40 - 1) / 4) << "the run ends after the last view";
}

// The VCD's changes of the line named name after its initial values: "0"
// and "1" in turn.
std::string Changes(const std::string& vcd, const std::string& name)
{
    const size_t var = vcd.find(" " + name + " $end");
    if (var == std::string::npos || var < 1)
        return "?";
    const char id = vcd[var - 1];
    std::string out;
    const auto lines = test::lines(vcd.substr(vcd.find("$dumpvars")));
    for (size_t i = 1 + 11; i < lines.size(); i++) // past "$dumpvars" and the initial values
        if (lines[i].size() == 2 && lines[i][1] == id)
            out += lines[i][0];
    return out;
}

// A shot step draws the glass after its tick, as --ticks TICK leaves it:
// after the press of that tick, not before. (The demo's logo takes no
// press before tick 40.)
TEST(Captures, ShotStepsDrawTheGlassAfterTheirTicks)
{
    const TempDir dir;
    const std::string script = dir.write("s.txt", "next@40\nshot@39 " + dir / "39.png" + "\nshot@40 " + dir / "40.png"
                                                      + "\nshot@60 " + dir / "60.png\n");
    const test::Run r = test::run(Sim, "--ticks 60 --script " + script + " --png " + dir / "end.png");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string run : {"--ticks 39", "--ticks 40 --press next@40"}) {
        const std::string ticks = run.substr(8, 2), png = dir / "ticks.png";
        ASSERT_EQ(test::run(Sim, run + " --png " + png).status, 0) << run;
        EXPECT_TRUE(test::read_file(dir / (ticks + ".png")) == test::read_file(png)) << run;
    }
    EXPECT_TRUE(test::read_file(dir / "60.png") == test::read_file(dir / "end.png"));
    EXPECT_FALSE(test::read_file(dir / "39.png") == test::read_file(dir / "40.png")) << "the press of tick 40 shows";

    const test::Run late = test::run(Sim, "--ticks 50 --script " + script);
    EXPECT_EQ(late.status, 2);
    EXPECT_NE(late.err.find("the shot step shot@60 " + dir / "60.png" + " comes after the last tick (50)"),
              std::string::npos) << late.err;
}

TEST(Captures, VcdShowsEachButtonOnItsOwnLine)
{
    const char* buttons[] = {"up", "prev", "light", "next", "down"};
    for (int b = 0; b < 5; b++) {
        const TempDir dir;
        const test::Run r = test::run(Sim, std::string("--ticks 3 --press ") + buttons[b] + "@1 --vcd " + dir / "b.vcd");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string vcd = test::read_file(dir / "b.vcd");
        for (int line = 0; line < 5; line++)
            EXPECT_EQ(Changes(vcd, "PinButton" + std::to_string(line)), line == b ? "01" : "")
                << buttons[b] << " held in tick 1: PinButton" << line;
    }
}

// A start whose bcm2835_init failed never fills the program's pin table;
// the dump still names the pins of the board the run claims to be.
TEST(Captures, VcdOfAFailedStartNamesTheButtonPinsOfItsRevision)
{
    for (const int revision : {0, 1, 2}) {
        const TempDir dir;
        const test::Run r = test::run(Sim, "--fail-init --ticks 1 --revision " + std::to_string(revision) + " --vcd "
                                               + dir / "f.vcd");
        ASSERT_EQ(r.status, 1) << r.err;
        const std::string vcd = test::read_file(dir / "f.vcd");
        // The virtual board's wiring on a board of that revision.
        sim::reset();
        sim::set_file(sim::CpuinfoPath, sim::cpuinfo_of_revision(revision));
        for (int b = 0; b < sim::ButtonCount; b++) {
            const std::string line =
                "PinButton" + std::to_string(b) + " is GPIO " + std::to_string(sim::button_line(b)) + " $end";
            EXPECT_NE(vcd.find(line), std::string::npos) << "revision " << revision << ": " << line;
        }
    }
}

bool HaveSigrok()
{
    return std::system("command -v sigrok-cli >/dev/null 2>&1") == 0;
}

TEST(Captures, SigrokDecodesTheVcdIntoTheBytesOfTheBusLog)
{
    if (!HaveSigrok())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    for (const char* revision : {"1", "2"}) {
        const TempDir dir;
        const test::Run r = test::run(Sim, std::string("--ticks 2 --revision ") + revision + " --vcd " + dir / "w.vcd"
                                               + " --bus-log " + dir / "w.log");
        ASSERT_EQ(r.status, 0) << r.err;

        const std::string vcd = test::read_file(dir / "w.vcd");
        for (const char* name : {"PinLcdData", "PinLcdClock", "PinLcdSelect", "PinLcdA0", "PinLcdReset",
                                 "PinBacklight", "PinButton0", "PinButton1", "PinButton2", "PinButton3",
                                 "PinButton4"})
            EXPECT_NE(vcd.find(std::string(" ") + name + " $end"), std::string::npos) << name;
        const std::string button1 = std::string("PinButton1 is GPIO ") + (revision[0] == '2' ? "27" : "21");
        EXPECT_NE(vcd.find(button1), std::string::npos) << button1;

        // cpol 1, cpha 1: the clock idles high and the data is taken at its
        // rising edge; select is active low.
        const test::Run decoded =
            test::run("sigrok-cli", "-i '" + dir / "w.vcd"
                                        + "' -I vcd -P spi:clk=PinLcdClock:mosi=PinLcdData:cs=PinLcdSelect:cpol=1:cpha=1:"
                                          "cs_polarity=active-low -A spi=mosi-data");
        ASSERT_EQ(decoded.status, 0) << decoded.err.substr(0, 400);

        std::vector<std::string> from_sigrok, from_log;
        for (const std::string& line : test::lines(decoded.out))
            if (line.rfind("spi-1: ", 0) == 0)
                from_sigrok.push_back(line.substr(7));
        for (const std::string& line : test::lines(test::read_file(dir / "w.log"))) {
            const size_t hex = line.find("0x");
            ASSERT_NE(hex, std::string::npos) << line;
            from_log.push_back(line.substr(hex + 2, 2));
        }
        // Set-up: fourteen commands; then the start-up upload and one a tick.
        EXPECT_EQ(from_log.size(), 14u + 3 * (8 * (3 + 128)));
        EXPECT_TRUE(from_sigrok == from_log) << "revision " << revision << ": sigrok decodes " << from_sigrok.size()
                                             << " bytes, the controller took " << from_log.size();
    }
}

TEST(Captures, OutputsThatCannotBeWrittenAreFoundBeforeTheRun)
{
    for (const Capture& c : table()) {
        // A file in a folder that is not there; a folder in a file.
        const std::string path = c.whole_file ? "/nonexistent/out" : "/dev/null/out";
        const std::string option = c.option ? c.option : "a shot step";
        const TempDir dir;
        sim::front::Run asked;
        ASSERT_EQ(Parsed(Asking(c, path, dir), asked), "") << option;
        const test::Run r = test::run(Sim, std::string(asked.ends_itself() ? "" : "--ticks 1 ") + Joined(Asking(c, path, dir)));
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_EQ(r.out, "") << option << ": the program does not start";
        EXPECT_NE(r.err.find(path), std::string::npos) << option << ": " << r.err;
    }
    for (const char* args : {"--ticks 1 --scale 0", "--ticks 1 --scale 17", "--ticks 1 --scale x",
                             "--ticks 1 --gif", "--shots /tmp --ticks 3", "--shots /tmp --tour"}) {
        const test::Run r = test::run(Sim, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
    const test::Run scale = test::run(Sim, "--ticks 1 --scale 17");
    EXPECT_NE(scale.err.find("--scale '17': expected 1..16"), std::string::npos) << scale.err;
}

TEST(Captures, ABadOutputLeavesTheOtherOutputsAsTheyWere)
{
    // The bad one last, so that the good ones were tried first.
    for (const char* bad : {"--bus-log /nonexistent/w.log", "--shots /dev/null/views"}) {
        const TempDir dir;
        { std::ofstream(dir / "old.png") << "a picture of before"; }
        const test::Run r = test::run(Sim, "--ticks 1 --png " + dir / "old.png" + " --gif " + dir / "new.gif" + " --vcd "
                                               + dir / "new.vcd " + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(test::read_file(dir / "old.png"), "a picture of before") << bad;
        EXPECT_FALSE(std::filesystem::exists(dir / "new.gif")) << bad;
        EXPECT_FALSE(std::filesystem::exists(dir / "new.vcd")) << bad;
    }
}

TEST(Captures, AWriteErrorAtTheEndIsReportedWithItsCause)
{
    // A name with a line feed in it: the error names it in one line.
    const TempDir dir;
    const std::string full = dir / "full\n";
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    for (const Capture& c : table()) {
        if (!c.whole_file)
            continue;
        const std::string option = c.option;
        const test::Run r = test::run(Sim, "--ticks 3 " + option + " '" + full + "'");
        EXPECT_EQ(r.status, 1) << option;
        const std::string head = "tovanel-sim: cannot write " + dir / "full\\n" + ": ";
        ASSERT_EQ(r.err.rfind(head, 0), 0u) << option << ": " << r.err;
        const std::string cause = r.err.substr(head.size());
        EXPECT_TRUE(cause != "\n" && cause.find("Success") == std::string::npos) << option << ": " << cause;
    }
}

// tovanel-sim started with the arguments, its standard input /dev/null and
// its output and errors into the files given (/dev/null by default); its
// pid, or -1. posix_spawn, not fork: a forked child of a test under
// qemu-user may never reach its exec.
pid_t Started(std::vector<std::string> args, const std::string& out = "/dev/null",
              const std::string& err = "/dev/null")
{
    std::vector<char*> argv = {const_cast<char*>(Sim.c_str())};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t child = -1;
    const bool spawned = posix_spawn(&child, Sim.c_str(), &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    return spawned ? child : -1;
}

// A file removed or replaced by a folder while the run writes it holds
// nothing of the run: the run fails and names it.
TEST(Captures, AFileGoneDuringTheRunFailsIt)
{
    const TempDir dir;
    const pid_t child = Started({"--ticks", "3000", "--png", dir / "p.png", "--gif", dir / "g.gif"}, dir / "out",
                                dir / "err");
    ASSERT_GT(child, 0);
    // The files are made before the program starts, which prints its banner first.
    for (int tries = 0; tries < 1000 && test::read_file(dir / "out").empty(); tries++)
        usleep(1000);
    std::filesystem::remove(dir / "p.png");
    std::filesystem::create_directory(dir / "p.png");
    std::filesystem::remove(dir / "g.gif");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string err = test::read_file(dir / "err");
    for (const char* name : {"p.png", "g.gif"})
        EXPECT_NE(err.find("cannot write " + dir / name + ": it was removed or replaced during the run\n"),
                  std::string::npos)
            << err;
}

// What a FIFO's reader gets from a run of tovanel-sim with these words, as
// the run writes; its exit status into status.
std::string ReadWhileRunning(const std::vector<std::string>& args, int reader, int& status)
{
    const pid_t child = Started(args);
    std::string got;
    char buffer[4096];
    for (bool running = child > 0; running;) {
        running = waitpid(child, &status, WNOHANG) == 0;
        pollfd ready = {reader, POLLIN, 0};
        poll(&ready, 1, running ? 20 : 0);
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// A FIFO (a viewer reading as the run writes) is opened once, by the
// file's writer: an open and close before it, to try the path, would be an
// end of file that its reader may take for the whole stream, and the real
// open would then wait for a reader for ever.
TEST(Captures, AFifoIsOpenedOnceAndGetsTheWholeFile)
{
    for (const Capture& c : table()) {
        if (!c.whole_file)
            continue;
        const std::string option = c.option;
        const TempDir dir;
        const std::string fifo = dir / "fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        // Opens as well as closes: inotify merges two equal events in a row.
        const int watch = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN | IN_CLOSE_WRITE), 0);
        int status = -1;
        const std::string got = ReadWhileRunning({"--ticks", "1", "--scale", "1", option, fifo}, reader, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << option << ": " << status;
        close(reader);
        int writers = 0;
        alignas(inotify_event) char events[4096];
        const ssize_t n = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            writers += (event->mask & IN_CLOSE_WRITE) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        close(watch);
        EXPECT_EQ(writers, 1) << option << ": opened and closed once";
        ASSERT_EQ(test::run(Sim, "--ticks 1 --scale 1 " + option + " " + dir / "file").status, 0) << option;
        EXPECT_EQ(got, test::read_file(dir / "file")) << option << ": the whole file, as into a regular one";
    }
}

// The status of tovanel-sim run with its standard output a pipe whose
// reader is gone before it starts: its first write fails, every time.
int RunIntoClosedPipe(const std::vector<std::string>& args)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    close(ends[0]);
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>(Sim.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(Sim.c_str(), argv.data());
        _exit(127);
    }
    close(ends[1]);
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

TEST(Captures, PicturesAreWrittenWhenTheReaderLeavesEarly)
{
    const TempDir dir;
    const int status = RunIntoClosedPipe({"--tour", "--scale", "1", "--gif", dir / "t.gif", "--png", dir / "t.png"});
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "ends as a pipeline's writer does: " << status;
    const auto gif = readback::gif(dir / "t.gif");
    ASSERT_TRUE(gif) << "a whole GIF";
    EXPECT_TRUE(readback::png(dir / "t.png")) << "a whole PNG";
    int total = 0;
    for (int d : gif->delays)
        total += d;
    EXPECT_LE(total, 2 * 10) << "the run ended at the first tick, not after the tour";
}

// A run in virtual time ended by a signal from outside: every file is
// finished (the pictures of the last tick, the dumps at a whole record),
// and the run then ends by that signal.
TEST(Captures, ASignalThatEndsTheRunFinishesEveryFile)
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const TempDir dir;
        const pid_t child = Started({"--ticks", "3000000", "--png", dir / "l.png", "--gif", dir / "l.gif", "--vcd",
                                     dir / "l.vcd", "--bus-log", dir / "l.log"});
        ASSERT_GT(child, 0);
        // Once the dumps are being written the run is under way.
        for (int tries = 0; tries < 1000; tries++) {
            std::error_code missing;
            if (std::filesystem::file_size(dir / "l.log", missing) >= 100000 && !missing)
                break;
            usleep(10000);
        }
        ASSERT_EQ(kill(child, sig), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << ": ends by its signal, " << status;

        EXPECT_TRUE(readback::png(dir / "l.png")) << sig << ": a whole PNG";
        const auto gif = readback::gif(dir / "l.gif");
        ASSERT_TRUE(gif) << sig << ": a whole GIF";
        EXPECT_GE(gif->delays.size(), 2u) << sig;
        const std::string vcd = test::read_file(dir / "l.vcd");
        ASSERT_FALSE(vcd.empty()) << sig;
        const std::vector<std::string> vcd_lines = test::lines(vcd);
        EXPECT_EQ(vcd.back(), '\n') << sig;
        EXPECT_EQ(vcd_lines.back()[0], '#') << sig << ": the dump ends with its last time";
        const std::string log = test::read_file(dir / "l.log");
        ASSERT_FALSE(log.empty()) << sig;
        EXPECT_EQ(log.back(), '\n') << sig << ": the log ends at a whole line";
        for (const std::string& line : test::lines(log))
            ASSERT_TRUE(line.rfind("command 0x", 0) == 0 || line.rfind("data 0x", 0) == 0) << sig << ": " << line;
    }
}

} // namespace
