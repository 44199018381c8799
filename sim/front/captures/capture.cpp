// The captures of a run, as its options ask.
#include "sim/front/captures/capture.h"
#include "sim/front/captures/table.h"
#include "sim/front/captures/faults.h"
#include "sim/front/run/file_identity.h"
#include "sim/front/run/options.h"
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
#include <optional>
#include <vector>

namespace sim::front::capture {
namespace {

// A whole file as start() made it, to tell at the end whether its path
// still names it.
struct MadeFile {
    const std::string* path;
    FileIdentity identity;
};

struct Captures {
    CaptureFiles settings;
    std::vector<MadeFile> made;
    int scale = DefaultScale;
    bool started = false, finished = false;
    bool output_lost = false;
    int ended_by = 0; // the signal that ended the run
};

// The captures of this process's run.
Captures& RunCaptures()
{
    static Captures captures;
    return captures;
}

// The output of row c in this run, or nullopt when the run does not ask
// for it.
std::optional<Output> OutputOf(const Capture& c)
{
    const Captures& st = RunCaptures();
    if (!asked(c, st.settings))
        return std::nullopt;
    return Output{path(c, st.settings), st.scale, &st.settings};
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
// reader that is gone. The folders are made once the files were tried.
std::string TryOutputs(const CaptureFiles& s)
{
    std::vector<std::string> made;
    std::string error;
    for (const std::string* path : files(s)) {
        struct stat there;
        if (stat(path->c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISDIR(there.st_mode))
            continue;
        int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0)
            made.push_back(*path);
        else if (errno == EEXIST)
            fd = ::open(path->c_str(), O_WRONLY);
        if (fd < 0) {
            error = cannot_write(*path);
            break;
        }
        ::close(fd);
    }
    for (const Capture& c : table())
        if (const auto output = OutputOf(c); error.empty() && output && !c.whole_file)
            error = c.open(*output);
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
    for (const Capture& c : table())
        if (const auto output = OutputOf(c); output && c.whole_file)
            if (std::string error = c.open(*output); !error.empty())
                return error;
    for (const std::string* path : files(s))
        st.made.push_back({path, FileIdentity(*path)});
    // Files are to be finished even when the reader of standard output
    // goes away: a write there fails instead of killing the process.
    if (any(s)) {
        std::signal(SIGPIPE, SIG_IGN);
        CatchEndSignals();
    }
    return "";
}

bool tick(Run& run, int64_t t, uint32_t ms)
{
    Captures& st = RunCaptures();
    bool ends = false;
    for (const Capture& c : table())
        if (const auto output = OutputOf(c); output && c.tick)
            ends = c.tick(run, *output, t, ms) || ends;
    if (Ending) {
        st.ended_by = Ending;
        return true;
    }
    if (any(st.settings) && std::ferror(stdout) && PipeClosed()) {
        st.output_lost = true;
        return true;
    }
    return ends;
}

int finish()
{
    Captures& st = RunCaptures();
    if (!st.started || st.finished)
        return 0;
    st.finished = true;
    int status = 0;
    auto report = [&status](const std::string& error) {
        if (error.empty())
            return;
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), error.c_str());
        status = 1;
    };
    for (const Capture& c : table())
        if (const auto output = OutputOf(c))
            report(c.finish(*output));
    for (const MadeFile& m : st.made)
        if (!m.identity.still_at(*m.path))
            report(cannot_write(*m.path, NoLongerThere));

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
        status = fault_status(st.settings.strict, faults, misuse);
    return status;
}

} // namespace sim::front::capture
