#include "sim/front/live/terminal.h"
#include "sim/sim.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace sim::front::live::terminal {
namespace {

const Abilities* Terminal = nullptr;

// What leave() writes, made before it is needed: a signal handler may
// write it. Two of them, so that a new one is made while the other stands.
constexpr size_t GiveSize = 256;
char Give[2][GiveSize];
volatile sig_atomic_t GiveIndex = 0;

// The alternate screen (or the screen cleared), the cursor hidden, no line
// wrap at the right edge.
std::string Take()
{
    return Terminal->alternate + Terminal->hide + Terminal->wrap_off + Terminal->normal + Terminal->clear;
}

void MakeGive(int rows)
{
    std::string text = Terminal->normal + Terminal->wrap_on + Terminal->show;
    // Without an alternate screen the board stays on the screen: the shell
    // goes on below it.
    text += Terminal->primary.empty() ? Terminal->move(rows, 1) + "\r\n" : Terminal->primary;
    const int next = 1 - GiveIndex;
    std::snprintf(Give[next], GiveSize, "%s", text.c_str());
    GiveIndex = next;
}

struct termios Saved;
int Fd = -1;
volatile sig_atomic_t Entered = 0;
volatile sig_atomic_t Quit = 0;
volatile sig_atomic_t Stop = 0;
volatile sig_atomic_t Resize = 0;
volatile sig_atomic_t Continued = 0;

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Plain write(2) calls: it also runs in signal handlers.
bool Write(const char* text, size_t n)
{
    while (n > 0) {
        const ssize_t done = ::write(Fd, text, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        text += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// An end signal that the board has not taken a second after the one
// before: the program has not come to a sleep since, where the board ends
// the run, and may never come. The terminal is given back here and the
// signal ends the process. Signals that come together (a hangup brings
// SIGHUP from the terminal and from the shell) end the run as one does, its
// files finished.
constexpr int ForceAfterMs = 1000;
volatile sig_atomic_t QuitAtMs = 0; // the host's clock when Quit was set, in 31 bits

int NowMs31()
{
    return static_cast<int>(host_monotonic_ms() & 0x7fffffff);
}

void EndNow(int sig)
{
    leave();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A signal's flag, read and lowered.
bool Taken(volatile sig_atomic_t& flag)
{
    const bool raised = flag;
    flag = 0;
    return raised;
}

void OnSignal(int sig)
{
    if (sig == SIGTSTP)
        Stop = 1;
    else if (sig == SIGWINCH)
        Resize = 1;
    else if (sig == SIGCONT)
        Continued = 1;
    else if (Quit && ((NowMs31() - QuitAtMs) & 0x7fffffff) >= ForceAfterMs)
        EndNow(sig);
    else if (!Quit) {
        QuitAtMs = NowMs31();
        Quit = sig;
    }
}

// A crash still gives the terminal back; the handler is reset, so the
// signal raised again ends the process as it would have.
void OnCrash(int sig)
{
    leave();
    std::raise(sig);
}

void Handle(int sig, void (*handler)(int), int flags)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags; // no SA_RESTART: a signal ends the wait for keys
    sigaction(sig, &action, nullptr);
}

bool Raw()
{
    struct termios raw = Saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

} // namespace

bool enter(int out_fd, const Abilities& abilities)
{
    Fd = out_fd;
    Terminal = &abilities;
    int columns = 80, count = 24;
    size(columns, count);
    MakeGive(count);
    if (tcgetattr(STDIN_FILENO, &Saved) != 0 || !Raw())
        return false;
    write_all(Take());
    Entered = 1;
    for (int sig : EndSignals)
        Handle(sig, OnSignal, 0);
    Handle(SIGTSTP, OnSignal, 0);
    Handle(SIGWINCH, OnSignal, 0);
    Handle(SIGCONT, OnSignal, 0);
    for (int sig : CrashSignals)
        Handle(sig, OnCrash, SA_RESETHAND);
    return true;
}

void leave()
{
    if (!Entered)
        return;
    Entered = 0;
    const char* give = Give[GiveIndex];
    Write(give, std::strlen(give));
    tcsetattr(STDIN_FILENO, TCSADRAIN, &Saved);
}

void rows(int count)
{
    if (Terminal)
        MakeGive(count);
}

int quit_signal()
{
    const int sig = Quit;
    Quit = 0;
    return sig;
}

bool suspended() { return Taken(Stop); }

bool resized() { return Taken(Resize); }

bool continued() { return Taken(Continued); }

void suspend()
{
    leave();
    Handle(SIGTSTP, SIG_DFL, 0);
    std::raise(SIGTSTP); // stops here until fg, whose SIGCONT takes the terminal again
    Handle(SIGTSTP, OnSignal, 0);
}

void take_again()
{
    // In the background the settings stop the process (SIGTTOU) until fg.
    if (Raw()) {
        write_all(Take());
        Entered = 1;
    }
}

bool size(int& columns, int& rows)
{
    struct winsize ws;
    if (ioctl(Fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

bool write_all(const std::string& text)
{
    return Write(text.data(), text.size());
}

} // namespace sim::front::live::terminal
