// The live board driven in a terminal (tmux): keys change the view, the
// contrast and the backlight; the pane shows the program's lines; the
// terminal is given back on q, on SIGTERM and on Ctrl-Z, and taken again on
// fg after any stop; the glass takes the cells that fit; a recorded run
// replays in virtual time.
#include "e2e/live_tmux.h"
#include "e2e/run.h"
#include "support/support.h"
#include "front/readback.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Sim = TOVANEL_SIM_BIN;

// The board in a terminal of the given kind, as a user's shell sets it
// (by default truecolour in a UTF-8 locale), its pid in dir/pid; once it
// ends, its status and the terminal's settings as the shell then finds them.
std::string Board(const std::string& options,
                  const std::string& terminal = "TERM=xterm-256color COLORTERM=truecolor LC_ALL=C.UTF-8",
                  const std::string& program = Sim)
{
    return "env -u COLORTERM -u NO_COLOR " + terminal + " sh -c 'echo $$ >pid; exec " + program + " " + options
           + "'; echo EXIT=$?; stty -a; sleep 60";
}

std::string Frame(int cells)
{
    std::string bar;
    for (int i = 0; i < cells; i++)
        bar += "\u2500";
    return "\u250c" + bar + "\u2510";
}

void ExpectTerminalGivenBack(const test::Tmux& t, const std::string& what)
{
    EXPECT_EQ(t.format("#{alternate_on}"), "0") << what << ": the normal screen";
    EXPECT_EQ(t.format("#{cursor_flag}"), "1") << what << ": the cursor shown";
    ASSERT_TRUE(t.wait_for("speed ")) << what << ": stty ran";
    const std::string settings = t.screen();
    EXPECT_EQ(settings.find("-icanon"), std::string::npos) << what << ": line editing back";
    EXPECT_EQ(settings.find("-echo "), std::string::npos) << what << ": echo back";
}

#define NEED_TMUX()                                                                                                    \
    if (!test::Tmux::installed())                                                                                      \
    GTEST_SKIP() << "tmux is not installed (Debian package tmux)"

TEST(LiveBoard, KeysDriveTheBoardAndTheRunReplaysFromItsRecord)
{
    NEED_TMUX();
    const test::TempDir dir;
    const test::Tmux t(140, 45, dir.path, Board("--temp 45500 --record rec.txt --press up@2"));
    ASSERT_TRUE(t.wait_for("455")) << t.screen();
    for (const char* text : {"view 0: logo   contrast 10   backlight on", test::BannerHead,
                             "RaspberryHwRevision=2", "\u2190 previous  "})
        EXPECT_TRUE(t.wait_for(text)) << text << " in\n" << t.screen();
    EXPECT_EQ(test::lines(t.screen())[0], Frame(128)) << "half blocks where they fit";
    EXPECT_EQ(t.format("#{alternate_on}"), "1");
    EXPECT_EQ(t.format("#{cursor_flag}"), "0") << "the cursor hidden";
    EXPECT_NE(t.screen(true).find("48;2;216;232;242"), std::string::npos) << "the lit glass";

    const struct {
        const char* keys;
        const char* shows;
        bool apart = false; // each key in a write of its own, a few ms apart
    } steps[] = {
        {"Right", "view 1: CPU temperature graph"},
        {"Left", "view 0: logo"},
        {"Right Right", "view 2: bitmap"},
        {"Up", "contrast 11"},
        {"+", "contrast 12"},
        {"Down", "contrast 11"},
        {"Space", "backlight off"},
        {"b", "backlight on"},
        {"Space", "backlight off"},
        {"Right Right", "view 4: vector graphics", true}, // fast taps: two presses
        {"Left Left", "view 2: bitmap", true},
        {"nnn", "view 5: bubbles"}, // typed at once: three presses
        {"ppp", "view 2: bitmap"},
        {"s", "saved tovanel-1.png"},
        {"", "q quit"}, // the note passes, the keys come back
    };
    for (const auto& s : steps) {
        if (s.apart) {
            std::istringstream keys(s.keys);
            for (std::string key; keys >> key;)
                t.keys(key);
        } else if (*s.keys) {
            t.keys(s.keys);
        }
        EXPECT_TRUE(t.wait_for(s.shows)) << s.keys << " -> " << s.shows << "\n" << t.screen();
    }
    EXPECT_NE(t.screen(true).find("48;2;146;154;144"), std::string::npos) << "the unlit glass";
    const auto saved = readback::png(dir / "tovanel-1.png");
    ASSERT_TRUE(saved) << "s saves a PNG";
    EXPECT_EQ(saved->width, (128 + 12) * 4);

    // The bubbles move every tick: the glass seen live, with the tick of
    // the status line, is the glass after that many ticks of the replay.
    t.keys("nnn");
    ASSERT_TRUE(t.wait_for("view 5: bubbles")) << t.screen();
    std::vector<std::string> seen;
    for (int tries = 0; tries < 50 && seen.empty(); tries++) {
        const std::string first = t.screen(), second = t.screen(); // not torn by a redraw
        if (first == second)
            seen = test::lines(first);
    }
    ASSERT_GE(seen.size(), 35u);
    const size_t at = seen[34].find("tick ");
    ASSERT_NE(at, std::string::npos) << seen[34];
    const std::string ticks = seen[34].substr(at + 5, seen[34].find(' ', at + 5) - at - 5);
    t.keys("q");
    ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
    ExpectTerminalGivenBack(t, "q");

    const std::vector<std::string> record = test::lines(test::read_file(dir / "rec.txt"));
    ASSERT_GE(record.size(), 2u);
    ASSERT_EQ(record.back().rfind("# ended after ", 0), 0u) << record.back();
    const std::string ran = record.back().substr(14, record.back().find(' ', 14) - 14);
    // The record alone replays for as long as the live run went.
    const test::Run whole = test::run(Sim, "--temp 45500 --script " + dir / "rec.txt");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.out.find("== glass after " + ran + " ticks"), std::string::npos) << ran << "\n" << whole.out.substr(0, 300);
    // --press up@2 is in the record too.
    const test::Run replay = test::run(Sim, "--temp 45500 --script " + dir / "rec.txt" + " --ticks " + ticks);
    ASSERT_EQ(replay.status, 0) << replay.err;
    const std::vector<std::string> out = test::lines(replay.out);
    ASSERT_GE(out.size(), 35u);
    EXPECT_EQ(out[out.size() - 35], "== glass after " + ticks + " ticks (backlight off, contrast 11) ==");
    EXPECT_EQ(std::vector<std::string>(out.end() - 34, out.end()), std::vector<std::string>(seen.begin(), seen.begin() + 34))
        << "the replay after " << ticks << " ticks shows the glass seen live";
}

TEST(LiveBoard, SmallTerminalGetsTheDenseGlassAndSigtermGivesItBackWithItsPicture)
{
    NEED_TMUX();
    const test::TempDir dir;
    const test::Tmux t(80, 24, dir.path, Board("--png end.png"));
    ASSERT_TRUE(t.wait_for("view 0: logo")) << t.screen();
    const std::vector<std::string> screen = test::lines(t.screen());
    EXPECT_EQ(screen[0], Frame(64)) << "braille: 64 x 16 cells";
    EXPECT_EQ(screen[17], "\u2514" + Frame(64).substr(3, 64 * 3) + "\u2518");
    EXPECT_TRUE(t.wait_for("RaspberryHwRevision=2")) << "the pane below";
    // A reading every 400 ms: the pane's four lines are soon full.
    ASSERT_TRUE(t.wait_for("tick 30")) << t.screen();
    for (const char* line : {test::BannerHead, "RaspberryHwRevision=2"})
        EXPECT_NE(t.screen().find(line), std::string::npos) << line << " stays in view\n" << t.screen();

    const int pid = std::atoi(test::read_file(dir / "pid").c_str());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(t.wait_for("EXIT=143")) << t.screen();
    ExpectTerminalGivenBack(t, "SIGTERM");
    EXPECT_TRUE(readback::png(dir / "end.png")) << "--png in the live board, written at its end";
}

TEST(LiveBoard, EverySignalThatEndsTheRunGivesTheTerminalBack)
{
    NEED_TMUX();
    // Ctrl-C, from the terminal to its whole foreground group, is tested
    // from an interactive shell below.
    const struct {
        int signal;
        const char* status;
    } cases[] = {{SIGHUP, "EXIT=129"}, {SIGQUIT, "EXIT=131"}};
    for (const auto& c : cases) {
        const test::TempDir dir;
        const test::Tmux t(80, 24, dir.path, Board(""));
        ASSERT_TRUE(t.wait_for("view 0: logo")) << t.screen();
        ASSERT_EQ(kill(std::atoi(test::read_file(dir / "pid").c_str()), c.signal), 0);
        ASSERT_TRUE(t.wait_for(c.status)) << c.status << "\n" << t.screen();
        ExpectTerminalGivenBack(t, c.status);
    }
}

// A record lost to a full disk, or removed during the run, fails the run,
// as a picture would: the presses are gone, so status 0 would claim a record
// that is not there.
TEST(LiveBoard, ARecordThatCannotBeWrittenFailsTheRun)
{
    NEED_TMUX();
    const struct {
        const char* path;
        bool removed; // during the run
        const char* error;
    } cases[] = {{"/dev/full", false, "cannot write /dev/full: No space left on device"},
                 {"rec.txt", true, "cannot write rec.txt: it was removed or replaced during the run"}};
    for (const auto& c : cases) {
        const test::TempDir dir;
        const test::Tmux t(80, 24, dir.path, Board(std::string("--record ") + c.path));
        ASSERT_TRUE(t.wait_for("view 0: logo")) << t.screen();
        t.keys("Right");
        ASSERT_TRUE(t.wait_for("view 1: CPU")) << t.screen();
        if (c.removed)
            std::filesystem::remove(dir / c.path);
        t.keys("q");
        ASSERT_TRUE(t.wait_for("EXIT=1")) << c.path << "\n" << t.screen();
        EXPECT_TRUE(t.wait_for(c.error)) << t.screen();
        ExpectTerminalGivenBack(t, c.path);
    }
}

// A program may say more before its first sleep than a pipe holds; the
// board takes it all at the sleep, its first lines and its newest in view.
// A program that no longer comes to a sleep cannot end the run there: a
// second Ctrl-C, a second later, ends it at once, the terminal given back.
TEST(LiveBoard, AnUnrulyProgramRunsAndEnds)
{
    NEED_TMUX();
    const test::TempDir dir;
    // An interactive shell: one that runs a command alone ends with it on Ctrl-C.
    const test::Tmux t(80, 24, dir.path, "env PS1=prompt: TERM=xterm LC_ALL=C.UTF-8 bash --norc --noprofile -i");
    ASSERT_TRUE(t.wait_for("prompt:"));
    t.keys("'" + std::string(TOVANEL_UNRULY_BIN) + "' Enter");
    ASSERT_TRUE(t.wait_for("line 5000 of")) << t.screen();
    EXPECT_TRUE(t.wait_for("line 1 of")) << t.screen();
    // Its keys line and status in its own words, none of the demo's.
    EXPECT_TRUE(t.wait_for("\u2192 loop  ")) << t.screen();
    EXPECT_TRUE(t.wait_for("backlight off   tick")) << t.screen();
    EXPECT_EQ(t.screen().find("contrast"), std::string::npos) << t.screen();
    t.keys("Right");
    for (int tries = 0; tries < 1000 && !std::filesystem::exists(dir / "looping"); tries++)
        usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(dir / "looping"));
    t.keys("C-c");
    usleep(1100 * 1000); // the first one's second, in which it may still be taken
    t.keys("C-c");
    t.keys("'echo EXIT=$?' Enter");
    ASSERT_TRUE(t.wait_for("EXIT=130")) << t.screen();
    t.keys("clear Enter 'stty -a' Enter");
    ExpectTerminalGivenBack(t, "two Ctrl-C");
}

// Each kind of terminal as its entry in terminfo and the locale say: no
// board where the cursor cannot be placed; ASCII where the locale has no
// UTF-8; colour in 8 colours; no alternate screen on the console, where the
// board then stays above the shell's next line.
TEST(LiveBoard, EachTerminalGetsWhatItCanShow)
{
    NEED_TMUX();
    {
        const test::TempDir dir;
        const test::Tmux t(80, 24, dir.path, Board("", "TERM=dumb LC_ALL=C.UTF-8"));
        ASSERT_TRUE(t.wait_for("EXIT=2")) << t.screen();
        EXPECT_TRUE(t.wait_for("TERM=dumb cannot place the cursor")) << t.screen();
        EXPECT_TRUE(t.wait_for("--tour")) << t.screen();
    }
    {
        // A program without views is offered the runs its twin takes.
        const test::TempDir dir;
        const test::Tmux t(80, 24, dir.path, Board("", "TERM=dumb LC_ALL=C.UTF-8", TOVANEL_ARGUMENTS_BIN));
        ASSERT_TRUE(t.wait_for("EXIT=2")) << t.screen();
        EXPECT_TRUE(t.wait_for("give --ticks N")) << t.screen();
        EXPECT_EQ(t.screen().find("--tour"), std::string::npos) << t.screen();
    }
    const struct {
        const char* terminal;
        const char* options;
        const char* frame; // the frame's top left corner and bar
        const char* alternate;
    } cases[] = {
        {"TERM=xterm LC_ALL=C.UTF-8", "", "\u250c\u2500", "1"},
        {"TERM=screen LANG=C.UTF-8", "", "\u250c\u2500", "1"},
        {"TERM=linux LC_ALL=C", "", "+-", "0"},
        {"TERM=xterm LC_ALL=C.UTF-8", "--ascii", "+-", "1"},
    };
    for (const auto& c : cases) {
        const test::TempDir dir;
        const test::Tmux t(80, 24, dir.path, Board(c.options, c.terminal));
        ASSERT_TRUE(t.wait_for("view 0: logo")) << c.terminal << "\n" << t.screen();
        EXPECT_TRUE(t.wait_for("  s save PNG  q quit")) << c.terminal << ": the keys line whole in 80 columns\n"
                                                        << t.screen();
        const std::vector<std::string> screen = test::lines(t.screen());
        EXPECT_EQ(screen[0].rfind(c.frame, 0), 0u) << c.terminal << ": " << screen[0];
        EXPECT_TRUE(std::regex_search(t.screen(true), std::regex("\x1b\\[[0-9;]*4[0-7]m")))
            << c.terminal << ": the glass in colour";
        EXPECT_EQ(t.format("#{alternate_on}"), c.alternate) << c.terminal;
        t.keys("q");
        ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
        const std::vector<std::string> after = test::lines(t.screen());
        size_t exit_row = 0;
        while (exit_row < after.size() && after[exit_row].find("EXIT=0") == std::string::npos)
            exit_row++;
        size_t status_row = 0;
        while (status_row < after.size() && after[status_row].find("view 0: logo") == std::string::npos)
            status_row++;
        if (c.alternate[0] == '1')
            EXPECT_EQ(status_row, after.size()) << c.terminal << ": the board gone with its screen\n" << t.screen();
        else
            EXPECT_EQ(exit_row, status_row + 6) << c.terminal << ": the shell below the board, its status, keys and "
                                                   "pane's four lines\n"
                                                << t.screen();
    }
}

TEST(LiveBoard, ResizeLaysTheBoardOutAnew)
{
    NEED_TMUX();
    const test::TempDir dir;
    const test::Tmux t(140, 45, dir.path, Board("--glass braille"));
    ASSERT_TRUE(t.wait_for("view 0: logo")) << t.screen();
    EXPECT_EQ(test::lines(t.screen())[0], Frame(64)) << "--glass chooses braille";
    t.resize(40, 20);
    ASSERT_TRUE(t.wait_for("press q")) << t.screen();
    std::string said;
    for (const std::string& line : test::lines(t.screen()))
        said += line.substr(0, line.find_last_not_of(' ') + 1) + " ";
    EXPECT_NE(said.find("The terminal has 40 x 20 cells; the glass needs 66 x 21 or more (braille). Make the "
                        "terminal larger, or press q to quit."),
              std::string::npos)
        << "the message wrapped, the size it needs kept:\n" << t.screen();
    t.resize(100, 40);
    ASSERT_TRUE(t.wait_for(Frame(64))) << t.screen();
    const std::vector<std::string> screen = test::lines(t.screen());
    EXPECT_EQ(screen[0], Frame(64));
    for (const std::string& line : screen)
        EXPECT_EQ(line.find("Make the terminal"), std::string::npos) << "no stale text";
    t.keys("M-q M-n");
    t.keys("Right");
    EXPECT_TRUE(t.wait_for("view 1: CPU")) << "Alt-keys do nothing, Esc with them included\n" << t.screen();
    t.keys("Escape");
    EXPECT_TRUE(t.wait_for("EXIT=0")) << "Esc ends";
}

// Stopped by Ctrl-Z, the board gives the terminal back itself; stopped by
// SIGSTOP, it cannot, and the shell sets the terminal as it likes it. Either
// way fg takes the terminal again and draws the whole board anew.
TEST(LiveBoard, AStoppedBoardResumesOnFgAndCtrlCEnds)
{
    NEED_TMUX();
    const struct {
        const char* how;
        bool by_key; // Ctrl-Z, else kill -STOP
    } cases[] = {{"Ctrl-Z", true}, {"kill -STOP", false}};
    for (const auto& c : cases) {
        const test::TempDir dir;
        const test::Tmux t(140, 45, dir.path,
                           "env PS1=prompt: TERM=xterm-256color LC_ALL=C.UTF-8 bash --norc --noprofile -i");
        ASSERT_TRUE(t.wait_for("prompt:"));
        t.keys("\"sh -c 'echo \\$\\$ >pid; exec " + Sim + " --temp 45500'\" Enter");
        ASSERT_TRUE(t.wait_for("view 0: logo")) << c.how << "\n" << t.screen();
        if (c.by_key)
            t.keys("C-z");
        else
            ASSERT_EQ(kill(std::atoi(test::read_file(dir / "pid").c_str()), SIGSTOP), 0);
        ASSERT_TRUE(t.wait_for("Stopped")) << c.how << "\n" << t.screen();
        if (c.by_key) {
            EXPECT_EQ(t.format("#{alternate_on}"), "0");
            EXPECT_EQ(t.format("#{cursor_flag}"), "1");
        }
        t.keys("'stty -a; fg' Enter");
        ASSERT_TRUE(t.wait_for("view 0: logo")) << c.how << ": the board again\n" << t.screen();
        EXPECT_EQ(t.format("#{alternate_on}"), "1") << c.how;
        EXPECT_EQ(t.format("#{cursor_flag}"), "0") << c.how;
        t.keys("Right");
        EXPECT_TRUE(t.wait_for("view 1: CPU")) << c.how << ": keys still work\n" << t.screen();
        EXPECT_EQ(test::lines(t.screen())[0], Frame(128)) << c.how << ": the glass drawn again";
        EXPECT_EQ(t.screen().find("speed "), std::string::npos) << c.how << ": the shell's text gone\n" << t.screen();
        t.keys("C-c");
        ASSERT_TRUE(t.wait_for("prompt:")) << c.how << "\n" << t.screen();
        t.keys("clear Enter 'stty -a' Enter");
        ExpectTerminalGivenBack(t, std::string(c.how) + ", fg, Ctrl-C");
    }
}

// A terminal that closes while the board is stopped: its shell continues
// the board with a hangup, which ends the run as any end signal does, its
// files finished, though more than one SIGHUP comes.
TEST(LiveBoard, AHangupWhileStoppedFinishesTheFiles)
{
    NEED_TMUX();
    const test::TempDir dir;
    {
        const test::Tmux t(140, 45, dir.path,
                           "env PS1=prompt: TERM=xterm-256color LC_ALL=C.UTF-8 bash --norc --noprofile -i");
        ASSERT_TRUE(t.wait_for("prompt:"));
        t.keys("'" + Sim + " --png end.png' Enter");
        ASSERT_TRUE(t.wait_for("view 0: logo")) << t.screen();
        t.keys("C-z");
        ASSERT_TRUE(t.wait_for("Stopped")) << t.screen();
    } // the terminal closed
    bool written = false;
    for (int tries = 0; tries < 100 && !(written = readback::png(dir / "end.png").has_value()); tries++)
        usleep(50000);
    EXPECT_TRUE(written) << "a whole PNG";
}

// Started where no shell has job control (here a shell that runs one
// command), Ctrl-Z cannot stop the board: it keeps the terminal and goes on.
TEST(LiveBoard, CtrlZWithoutJobControlLeavesTheBoardRunning)
{
    NEED_TMUX();
    const test::TempDir dir;
    const test::Tmux t(140, 45, dir.path, Board(""));
    ASSERT_TRUE(t.wait_for("view 0: logo")) << t.screen();
    t.keys("C-z");
    t.keys("Right");
    ASSERT_TRUE(t.wait_for("view 1: CPU")) << "keys still work\n" << t.screen();
    EXPECT_EQ(t.format("#{alternate_on}"), "1");
    EXPECT_EQ(t.format("#{cursor_flag}"), "0");
    t.keys("q");
    ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
    ExpectTerminalGivenBack(t, "Ctrl-Z without job control, q");
}

} // namespace
