// The real-time front end: ANSI cursor home and a redraw per tick; stdin in
// non-canonical mode while it is a terminal.
#include "sim/front/live.h"
#include "sim/sim.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace sim::front::live {
namespace {

struct termios Saved;
bool Raw = false;
bool Started = false;

// Registered with atexit and called from OnSignal too; clearing Raw makes a second call do
// nothing, and Saved is used only after Start has filled it.
void Restore()
{
    if (Raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    Raw = false;
}

void OnSignal(int sig)
{
    // The settings go back first: the default action of the raised signal ends the process without
    // running the atexit handlers.
    Restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void Start()
{
    Started = true;
    std::fputs("\x1b[2J", stdout);
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &Saved) != 0)
        return;
    struct termios raw = Saved;
    // ISIG stays set, so Ctrl-C still arrives as SIGINT and not as a byte to read.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
        return;
    // Set only after the switch succeeded; on the earlier returns WaitForKeys just sleeps and
    // reads no keys.
    Raw = true;
    std::atexit(Restore);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

int Button(char key)
{
    static const std::string keys[5] = {"1u", "2p", "3l", "4n", "5d"};
    for (int i = 0; i < 5; i++)
        if (keys[i].find(key) != std::string::npos)
            return i;
    return -1;
}

// Waits until the deadline, taking keys as they come.
int WaitForKeys(const timespec& deadline)
{
    int button = -1;
    for (;;) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Milliseconds left, the nanosecond part possibly negative: from 4.950 s to 5.100 s is
        // 1000 - 850 = 150. Less than one millisecond counts as over.
        const long left = (deadline.tv_sec - now.tv_sec) * 1000 + (deadline.tv_nsec - now.tv_nsec) / 1000000;
        if (left <= 0)
            return button;
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        if (!Raw || poll(&fd, 1, static_cast<int>(left)) <= 0) {
            if (!Raw) {
                timespec rest = {left / 1000, left % 1000 * 1000000};
                nanosleep(&rest, nullptr);
            }
            continue;
        }
        char key = 0;
        if (read(STDIN_FILENO, &key, 1) != 1)
            continue;
        if (key == 'q')
            std::exit(0);
        // The latest button key wins, and the wait still lasts until the deadline.
        if (Button(key) >= 0)
            button = Button(key);
    }
}

} // namespace

int tick(uint32_t ms, TextStyle style)
{
    if (!Started)
        Start();
    timespec deadline;
    // Taken before the frame is built, so that drawing counts as part of the tick.
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000;
    // One carry is enough, both parts being under a second: 0.6 s plus 700 ms gives 1300000000 ns,
    // stored as one second and 300000000 ns.
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec++;
        deadline.tv_nsec -= 1000000000;
    }
    std::string frame = "\x1b[H";
    frame += glass_text(style);
    frame += "backlight ";
    // "on " is padded to the width of "off", so the text after it keeps its column.
    frame += backlight() ? "on " : "off";
    frame += "  contrast " + std::to_string(contrast());
    frame += "   keys: 1..5 / u p l n d = up prev light next down, q = quit\x1b[K\n\x1b[K";
    std::fputs(frame.c_str(), stdout);
    std::fflush(stdout);
    return WaitForKeys(deadline);
}

} // namespace sim::front::live
