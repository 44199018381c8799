// The captures of a run, as its options ask.
#include "sim/front/captures/capture.h"
#include "sim/front/captures/look.h"
#include "sim/front/captures/pictures.h"
#include "sim/front/captures/shots.h"
#include "sim/front/captures/wire.h"
#include "sim/front/run/options.h"
#include "sim/front/run/placed.h"
#include "sim/sim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace sim::front::capture {
namespace {

// An output file as start() made it.
struct Made {
    const std::string* path;
    Placed placed;
};

struct Captures {
    CaptureFiles settings;
    std::vector<Made> made;
    int scale = DefaultScale;
    std::FILE* png = nullptr;
    Film film;
    bool started = false, finished = false;
    bool output_lost = false;
    int ended_by = 0; // the signal that ended the run
    std::string shots_error;
};

// The captures of this process's run.
Captures& RunCaptures()
{
    static Captures captures;
    return captures;
}

// A signal that ends a run is only noted: the files are finished at the
// next tick, outside the handler, and the run then ends by the signal.
constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t Ending = 0;

void OnEndSignal(int sig)
{
    Ending = sig;
}

void CatchEndSignals()
{
    for (int sig : EndSignals) {
        struct sigaction action{}, before{};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // A signal ignored when the run began (nohup) stays ignored.
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(sig, &action, nullptr);
    }
}

std::string CannotWrite(const std::string& path)
{
    return "cannot write " + shown(path) + ": " + std::strerror(errno);
}

// A reader that went away: poll reports an error on a pipe without one.
bool PipeClosed()
{
    pollfd out = {STDOUT_FILENO, 0, 0};
    return poll(&out, 1, 0) == 1 && (out.revents & POLLERR);
}

// Every output file is tried before any is created or emptied, so that one
// bad path leaves the others as they were: the files this made are removed
// again, the ones that were there are not touched. A FIFO or a device is
// not tried but opened once, by its writer: a trial's close would be an end
// of file to a FIFO's reader, and the writer's open would then wait for a
// reader that is gone.
std::string TryOutputs(const CaptureFiles& s)
{
    std::vector<std::string> made;
    std::string error;
    for (const std::string* path : s.files()) {
        struct stat there;
        if (path->empty() || (stat(path->c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISDIR(there.st_mode)))
            continue;
        int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0)
            made.push_back(*path);
        else if (errno == EEXIST)
            fd = ::open(path->c_str(), O_WRONLY);
        if (fd < 0) {
            error = CannotWrite(*path);
            break;
        }
        ::close(fd);
    }
    if (error.empty() && !s.shots.empty())
        error = shots::prepare(s.shots);
    if (!error.empty())
        for (const std::string& path : made)
            std::remove(path.c_str());
    return error;
}

} // namespace

std::string start(const Run& run)
{
    Captures& st = RunCaptures();
    st.settings = run.captures;
    st.scale = run.scale;
    const CaptureFiles& s = st.settings;
    st.started = true;
    if (std::string error = TryOutputs(s); !error.empty())
        return error;
    if (!s.png.empty() && !(st.png = std::fopen(s.png.c_str(), "wb")))
        return CannotWrite(s.png);
    if (!s.gif.empty() && !st.film.open(s.gif, st.scale))
        return "cannot write " + shown(s.gif) + ": " + st.film.error();
    if (!s.vcd.empty() && !vcd_open(s.vcd))
        return CannotWrite(s.vcd);
    if (!s.bus_log.empty() && !bus_log_open(s.bus_log))
        return CannotWrite(s.bus_log);
    for (const std::string* path : s.files())
        if (!path->empty())
            st.made.push_back({path, Placed(*path)});
    // Files are to be finished even when the reader of standard output
    // goes away: a write there fails instead of killing the process.
    if (s.any()) {
        std::signal(SIGPIPE, SIG_IGN);
        CatchEndSignals();
    }
    return "";
}

bool tick(Run& run, int64_t t, uint32_t ms)
{
    Captures& st = RunCaptures();
    const CaptureFiles& s = st.settings;
    if (!s.gif.empty()) // the glass is worked out only for a film
        st.film.add(panel_now(), ms);
    if (Ending) {
        st.ended_by = Ending;
        return true;
    }
    if (s.any() && std::ferror(stdout) && PipeClosed()) {
        st.output_lost = true;
        return true;
    }
    return !s.shots.empty() && shots::tick(run, s.shots, st.scale, t, st.shots_error);
}

int finish()
{
    Captures& st = RunCaptures();
    if (!st.started || st.finished)
        return 0;
    st.finished = true;
    const CaptureFiles& s = st.settings;
    int status = 0;
    // Each file is closed before its message is made: the message reads
    // errno or the film's error that the close left.
    auto check = [&status](bool ok, auto message) {
        if (ok)
            return;
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), message().c_str());
        status = 1;
    };
    if (st.png)
        check(write_png_and_close(st.png, panel_now(), st.scale), [&] { return CannotWrite(s.png); });
    check(st.film.close(), [&] { return "cannot write " + shown(s.gif) + ": " + st.film.error(); });
    check(st.shots_error.empty(), [&] { return st.shots_error; });
    check(vcd_close(), [&] { return CannotWrite(s.vcd); });
    check(bus_log_close(), [&] { return CannotWrite(s.bus_log); });
    for (const Made& m : st.made)
        check(m.placed.still_at(*m.path), [&] { return "cannot write " + shown(*m.path) + ": " + NoLongerThere; });

    const Faults faults = lcd().faults;
    const PinFaults misuse = pin_faults();
    std::fputs(fault_report(faults, misuse).c_str(), stderr);
    if (st.output_lost || st.ended_by) {
        // As any program in a pipeline whose reader left, or that the
        // signal ended: its parent sees why.
        const int sig = st.ended_by ? st.ended_by : SIGPIPE;
        std::fflush(nullptr);
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    if (status == 0)
        status = fault_status(s.strict, faults, misuse);
    return status;
}

} // namespace sim::front::capture
