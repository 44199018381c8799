#include "sim/front/live/live.h"
#include "sim/front/captures/glass.h"
#include "sim/front/live/cells.h"
#include "sim/front/live/keys.h"
#include "sim/front/live/pane.h"
#include "sim/front/run/options.h"
#include "sim/front/run/record.h"
#include "sim/front/run/words.h"
#include "sim/front/live/terminal.h"
#include "sim/front/views/views.h"
#include "sim/sim.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace sim::front::live {
namespace {

constexpr int StatusRows = 2; // the status line and the keys
constexpr int MinPaneRows = 1;
constexpr int EscapeWaitMs = 30; // for the rest of a sequence after an ESC

constexpr int64_t NoteMs = 3000; // a passing note, "saved tovanel-1.png", in place of the keys

struct Board {
    int terminal_fd = -1; // the terminal, where standard output was
    int output_fd = -1;   // the pipe's end that the program's output comes out of
    std::mutex output_lock; // for the two below
    Pane pane;
    std::string unshown; // the newest output the board has not drawn yet
    KeyReader keys;
    Taps taps;
    GlassPainter painter;
    Recorder recorder;
    Abilities terminal;
    std::optional<Cells> cells; // nullopt: the glass does not fit
    int columns = 80, rows = 24;
    bool layout_stale = true;
    std::vector<std::string> shown; // the text rows below the glass as on the screen
    std::string note;               // the outcome of the s key
    int64_t note_until = 0;         // when it gives the keys line its place back
    std::optional<Ending> ending;   // asked for during the tick
    bool started = false;           // the terminal taken
    // The program's output is taken as it comes, on a thread of its own:
    // the program would wait for ever on a full pipe (64 KiB) if the board
    // took it only at the program's sleeps. A stop asked for says that the
    // program has written its last. The last member, so that at exit it is
    // stopped and joined before the parts it uses are gone.
    std::jthread taker;
};

Board& LiveBoard()
{
    static Board board;
    return board;
}

// Real time: the program's own clock calls read virtual time.
int64_t NowMs() { return host_monotonic_ms(); }

// What end() writes to the terminal of the output not drawn: as much as a
// pipe held when the board read it only at the sleeps.
constexpr size_t UnshownKept = size_t{64} << 10;

// What is in the pipe into the pane; false once nobody can write more.
// The taker's thread and the tick both call it, so that the tick draws all
// that the program wrote before its sleep.
bool Drain()
{
    Board& b = LiveBoard();
    const std::lock_guard<std::mutex> lock(b.output_lock);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(b.output_fd, buffer, sizeof buffer);
        if (n <= 0)
            return n < 0 && (errno == EAGAIN || errno == EINTR);
        const std::string_view bytes(buffer, static_cast<size_t>(n));
        b.pane.feed(bytes);
        b.unshown.append(bytes);
        if (b.unshown.size() > UnshownKept)
            b.unshown.erase(0, b.unshown.size() - UnshownKept);
    }
}

// The taker's thread: the output taken as it comes, until the program has
// written its last (a stop is asked for) and all of it is taken, or nobody
// can write more.
void TakeOutput(std::stop_token written_last)
{
    for (;;) {
        const bool last = written_last.stop_requested(); // before the poll: all written before it is in the pipe
        pollfd fd = {LiveBoard().output_fd, POLLIN, 0};
        const int ready = poll(&fd, 1, last ? 0 : 50);
        if ((ready <= 0 && last) || (ready > 0 && !Drain()))
            return;
    }
}

// The taker, without the process's signals: they are the main thread's,
// whose waits they end.
void StartTaker()
{
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    LiveBoard().taker = std::jthread(TakeOutput);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void Layout(const Run& run)
{
    Board& b = LiveBoard();
    terminal::size(b.columns, b.rows);
    b.cells = fit(run.cells, b.columns, b.rows, StatusRows + MinPaneRows);
    if (b.cells)
        b.painter.reset(*b.cells, b.terminal, run.style == TextStyle::Ascii, 1, 1);
    terminal::rows(b.rows);
    b.shown.clear();
    b.layout_stale = false;
}

// The tick is the count of ticks whose glass is shown, as --ticks counts
// them: a recorded run replayed with --ticks of that count ends on it.
std::string Status(const Run& run)
{
    const Controller& chip = lcd();
    std::string s;
    if (const auto shown = views::all(); !shown.empty()) {
        const int view = views::current();
        const size_t named = view >= 0 && static_cast<size_t>(view) < shown.size() ? static_cast<size_t>(view) : 0;
        s = "view " + std::to_string(view) + ": " + shown[named].name + "   ";
    }
    if (program_words().contrast)
        s += "contrast " + std::to_string(contrast()) + "   ";
    s += std::string("backlight ") + (backlight() ? "on " : "off") + "   tick " + std::to_string(run.tick - 1);
    if (!chip.display_on)
        s += "   display off";
    if (chip.inverse)
        s += "   inverse";
    if (chip.all_on)
        s += "   all on";
    return s;
}

// The keys, or in their place a note while it lasts.
std::string KeysOrNote(const Run& run)
{
    const Board& b = LiveBoard();
    return NowMs() < b.note_until ? b.note : keys_line(b.terminal.utf8 && run.style != TextStyle::Ascii);
}

// Cuts text to width cells; every character of the board's own lines is
// one cell wide.
std::string Cut(const std::string& text, int width)
{
    std::string out;
    int cells = 0;
    for (size_t i = 0; i < text.size() && cells < width; cells++) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80)
            n++;
        out.append(text, i, n);
        i += n;
    }
    return out;
}

// The text rows from row first down to the bottom of the screen; only the
// rows that changed are written.
void Rows(std::string& out, int first, const std::vector<std::string>& lines)
{
    Board& b = LiveBoard();
    const size_t count = static_cast<size_t>(b.rows - first + 1);
    b.shown.resize(count, std::string(1, '\0'));
    for (size_t i = 0; i < count; i++) {
        const std::string line = i < lines.size() ? Cut(lines[i], b.columns) : "";
        if (line == b.shown[i])
            continue;
        b.shown[i] = line;
        out += b.terminal.move(first + static_cast<int>(i), 1) + line;
        // A terminal without "clear to the end of the line" gets blanks;
        // the last column stays, so that nothing scrolls.
        out += !b.terminal.clear_to_end.empty() ? b.terminal.clear_to_end
                                                : std::string(static_cast<size_t>(std::max(0, b.columns - 1 - static_cast<int>(line.size()))), ' ');
    }
}

void Draw(const Run& run)
{
    Board& b = LiveBoard();
    std::string out;
    if (b.layout_stale) {
        Layout(run);
        out += b.terminal.normal + b.terminal.clear;
    }
    if (!b.cells) {
        const Cells needed = run.cells == Cells::Auto ? Cells::Braille : run.cells;
        char text[200];
        std::snprintf(text, sizeof text,
                      "The terminal has %d x %d cells; the glass needs %d x %d or more (%s). Make the terminal "
                      "larger, or press q to quit.",
                      b.columns, b.rows, frame_columns(needed), frame_rows(needed) + StatusRows + MinPaneRows,
                      needed == Cells::Braille ? "braille" : "half blocks");
        std::vector<std::string> lines = wrapped(text, b.columns);
        lines.push_back(Status(run));
        Rows(out, 1, lines);
    } else {
        b.painter.paint(out, glass(), shade(backlight(), contrast()));
        const int first = frame_rows(*b.cells) + 1;
        std::vector<std::string> lines = {Status(run), KeysOrNote(run)};
        {
            const std::lock_guard<std::mutex> lock(b.output_lock);
            for (std::string& line : b.pane.last(static_cast<size_t>(b.rows - first + 1 - StatusRows),
                                                 static_cast<size_t>(b.columns)))
                lines.push_back(std::move(line));
            b.unshown.clear();
        }
        Rows(out, first, lines);
    }
    if (!out.empty() && !terminal::write_all(out) && !b.ending)
        b.ending = Ending{1}; // the terminal is gone
}

void Note(const std::string& text)
{
    LiveBoard().note = text;
    LiveBoard().note_until = NowMs() + NoteMs;
}

// The s key: the glass through the pictures' own writer, under the first
// free name, so that no earlier picture is overwritten. The outcome shows
// on the status line; stderr would write over the board.
void SaveGlass(const Run& run)
{
    for (int n = 1; n < 10000; n++) {
        const std::string name = "tovanel-" + std::to_string(n) + ".png";
        struct stat st;
        if (stat(name.c_str(), &st) == 0)
            continue;
        Note(write_png(name, run.scale) ? "saved " + name : "cannot save " + name + ": " + std::strerror(errno));
        return;
    }
    Note("cannot save: tovanel-1.png .. tovanel-9999.png all exist");
}

void QuitBy(int sig)
{
    if (!LiveBoard().ending)
        LiveBoard().ending = Ending{128 + sig, sig};
}

// The signals that came in: a quit ends the run, Ctrl-Z suspends it, a
// continue after any stop takes the terminal again and draws the whole
// board, a resize lays the board out anew. Where no shell could continue
// it (no job control), Ctrl-Z's stop does not happen: the board goes on.
void Signals()
{
    if (const int sig = terminal::quit_signal())
        QuitBy(sig);
    const bool suspended = terminal::suspended();
    if (suspended)
        terminal::suspend();
    if (terminal::continued() || suspended) {
        terminal::take_again();
        LiveBoard().layout_stale = true;
    }
    if (terminal::resized())
        LiveBoard().layout_stale = true;
}

// The keys of one read. A button's stroke that came alone in its read may
// be a step of the terminal's auto-repeat; see Taps.
void Keys(const Run& run, const std::vector<Key>& keys)
{
    const int64_t now = NowMs();
    int buttons = 0;
    for (const Key& k : keys)
        buttons += k.action == Action::Button;
    for (const Key& k : keys) {
        if (k.action == Action::Quit && !LiveBoard().ending)
            LiveBoard().ending = Ending{0};
        if (k.action == Action::Save)
            SaveGlass(run);
        if (k.action == Action::Button)
            LiveBoard().taps.stroke(k.button, now, buttons == 1);
    }
}

// False when the terminal has hung up: ready to read, yet nothing there.
bool Read(const Run& run)
{
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0)
        return n < 0 && (errno == EINTR || errno == EAGAIN);
    Keys(run, LiveBoard().keys.feed(std::string_view(buffer, static_cast<size_t>(n))));
    if (LiveBoard().keys.escape_pending()) {
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, EscapeWaitMs) <= 0)
            Keys(run, LiveBoard().keys.flush());
    }
    return true;
}

// The tick's sleep in real time, taking keys and signals as they come,
// until it is over or the run is to end.
void Wait(const Run& run, int64_t deadline)
{
    for (int64_t left; !LiveBoard().ending && (left = deadline - NowMs()) > 0;) {
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left));
        Signals();
        if (LiveBoard().layout_stale)
            Draw(run);
        if (ready > 0 && !((fd.revents & POLLIN) && Read(run)))
            QuitBy(SIGHUP); // the terminal hung up
    }
}

} // namespace

std::string terminal_problem()
{
    std::string why;
    if (!abilities_of(std::getenv("TERM"), LiveBoard().terminal, why))
        return why + "; the live board needs a terminal that can place its cursor: give " + virtual_time_runs()
               + " for a run in virtual time";
    if (!LiveBoard().terminal.can_move())
        return "TERM=" + std::string(std::getenv("TERM")) + " cannot place the cursor, which the live board needs: "
               "give " + virtual_time_runs() + " for a run in virtual time";
    return "";
}

void begin(Run& run)
{
    Board& b = LiveBoard();
    int ends[2];
    b.terminal_fd = dup(STDOUT_FILENO);
    if (b.terminal_fd < 0 || pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) {
        std::perror((program_name() + ": live board").c_str());
        std::exit(1);
    }
    close(ends[1]);
    b.output_fd = ends[0];
    fcntl(b.output_fd, F_SETFL, fcntl(b.output_fd, F_GETFL) | O_NONBLOCK);
    fcntl(b.output_fd, F_SETFD, FD_CLOEXEC);
    fcntl(b.terminal_fd, F_SETFD, FD_CLOEXEC);
    if (!run.record.empty() && !b.recorder.open(run.record)) {
        std::perror((program_name() + ": " + escaped(run.record)).c_str());
        std::exit(2);
    }
    StartTaker();
}

Step tick(Run& run, int64_t t, uint32_t ms)
{
    Board& b = LiveBoard();
    if (!b.started) {
        b.started = true;
        if (!terminal::enter(b.terminal_fd, b.terminal)) {
            std::fprintf(stderr, "%s: the live board needs a terminal\n", program_name().c_str());
            return {-1, Ending{2}};
        }
    }
    const int64_t deadline = NowMs() + ms;
    Signals();
    Drain();
    if (!b.ending)
        Draw(run);
    Wait(run, deadline);
    if (b.ending)
        return {-1, b.ending};
    const int button = b.taps.poll(NowMs());
    if (button >= 0)
        b.recorder.add({static_cast<uint8_t>(button), t});
    for (const Press& p : run.presses) // from --press and --script
        if (p.tick == t)
            b.recorder.add(p);
    return {button, std::nullopt};
}

int end(const Run& run)
{
    Board& b = LiveBoard();
    const std::string record_error = b.recorder.close(run.tick - 1);
    terminal::leave();
    // What the program wrote and the board has not shown (a start-up that
    // failed before the first tick, the lines of the last tick) goes to the
    // terminal after all, so that nothing is lost.
    std::fflush(stdout);
    if (b.taker.joinable()) {
        b.taker.request_stop();
        b.taker.join();
    }
    if (b.terminal_fd >= 0) {
        const std::lock_guard<std::mutex> lock(b.output_lock);
        for (size_t at = 0; at < b.unshown.size();) {
            const ssize_t n = write(b.terminal_fd, b.unshown.data() + at, b.unshown.size() - at);
            if (n <= 0 && errno != EINTR)
                break;
            at += n > 0 ? static_cast<size_t>(n) : 0;
        }
        dup2(b.terminal_fd, STDOUT_FILENO);
    }
    if (record_error.empty())
        return 0;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program_name().c_str(), escaped(run.record).c_str(),
                 record_error.c_str());
    return 1;
}

} // namespace sim::front::live
