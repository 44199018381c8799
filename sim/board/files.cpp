// The two files the program reads from the host, served by the virtual
// board. Every program that holds the virtual board is linked with
// --wrap=fopen (the tovanel_sim target carries the option), so each fopen
// call lands in __wrap_fopen; every path that is not ours goes on to the C
// library's own, __real_fopen. The linker does this the same way under
// GNU ld and wasm-ld, where dlsym(RTLD_NEXT) would abort.
#include "sim/sim.h"
#include "sim/board/wiring.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <variant>

extern "C" FILE* __real_fopen(const char* path, const char* mode);
#ifdef __GLIBC__
extern "C" FILE* __real_fopen64(const char* path, const char* mode);
#endif

namespace sim {
namespace {

struct Thermal {}; // the reading follows virtual time
struct Loadavg {}; // so does the load
struct Redirect {
    std::string host_path;
};
using Source = std::variant<std::optional<std::string>, Redirect, Thermal, Loadavg>;

std::map<std::string, Source> Defaults()
{
    return {{CpuinfoPath, cpuinfo("000e")}, {ThermalPath, Thermal{}}, {LoadavgPath, Loadavg{}}};
}

// Function-local, so that fopen calls made while the program starts up
// find it constructed.
std::map<std::string, Source>& Files()
{
    static std::map<std::string, Source> files = Defaults();
    return files;
}

// About 47 C, drifting by a few degrees over a few minutes of virtual time,
// with a faster ripple of its own so that neighbouring readings differ.
long ThermalReading(uint64_t ms)
{
    const double t = static_cast<double>(ms);
    const double slow = 2500.0 * std::sin(2.0 * std::numbers::pi * t / 180000.0);
    const double ripple = 400.0 * std::sin(2.0 * std::numbers::pi * t / 23000.0);
    return 47000 + std::lround(slow + ripple);
}

// A load of about 0.6 that swells to over 1 and falls back within five
// minutes of virtual time, as /proc/loadavg writes it: the averages of one,
// five and fifteen minutes in hundredths, the running and all tasks, the
// latest process.
std::string LoadavgText(uint64_t ms)
{
    const double t = static_cast<double>(ms);
    const long one = 60 + std::lround(45.0 * std::sin(2.0 * std::numbers::pi * t / 300000.0)
                                      + 12.0 * std::sin(2.0 * std::numbers::pi * t / 17000.0));
    const long five = 60 + std::lround(20.0 * std::sin(2.0 * std::numbers::pi * t / 300000.0));
    char text[96];
    std::snprintf(text, sizeof text, "%ld.%02ld %ld.%02ld 0.55 1/142 %ld\n", one / 100, one % 100, five / 100,
                  five % 100, 2300 + static_cast<long>(ms / 60000));
    return text;
}

constinit uint32_t OpenStreams = 0;

struct Reader {
    std::string text;
    size_t pos = 0;
};

ssize_t ReadText(void* cookie, char* buf, size_t size)
{
    auto* reader = static_cast<Reader*>(cookie);
    const size_t n = std::min(size, reader->text.size() - reader->pos);
    std::memcpy(buf, reader->text.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<ssize_t>(n);
}

int CloseText(void* cookie)
{
    delete static_cast<Reader*>(cookie);
    OpenStreams--;
    return 0;
}

FILE* OpenText(std::string text)
{
    // fmemopen refuses an empty buffer; an empty file is a case worth having.
    auto* reader = new Reader{std::move(text)};
    FILE* file = fopencookie(reader, "r", {ReadText, nullptr, nullptr, CloseText});
    if (!file)
        delete reader;
    else
        OpenStreams++;
    return file;
}

FILE* Missing()
{
    errno = ENOENT;
    return nullptr;
}

FILE* OpenVirtual(const Source& source, const char* mode)
{
    // Both files are read-only on the Pi as well.
    if (mode[0] != 'r' || std::strchr(mode, '+')) {
        errno = EACCES;
        return nullptr;
    }
    if (const auto* content = std::get_if<std::optional<std::string>>(&source))
        return *content ? OpenText(**content) : Missing();
    if (const auto* redirect = std::get_if<Redirect>(&source)) {
        // Read whole at the open, so that the program's stream is one of
        // ours and its close is seen like any other.
        std::string text, error;
        if (!read_host_file(redirect->host_path, SmallFileLimit, text, error))
            return nullptr;
        return OpenText(std::move(text));
    }
    if (std::holds_alternative<Loadavg>(source))
        return OpenText(LoadavgText(now_ms()));
    char line[24];
    std::snprintf(line, sizeof line, "%ld\n", ThermalReading(now_ms()));
    return OpenText(line);
}

// Why a file of this mode is no small file to read, or nullptr.
const char* NotAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a regular file";
}

std::string TooLarge(size_t limit)
{
    return "is larger than " + std::to_string(limit) + " bytes";
}

} // namespace

bool read_host_file(const std::string& path, size_t limit, std::string& text, std::string& error)
{
    // O_NONBLOCK: the open of a FIFO without a writer returns at once, and
    // fstat then tells it from a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
    int failure = 0;
    if (fstat(fd, &st) != 0) {
        failure = errno;
        error = std::strerror(failure);
    } else if (const char* kind = NotAFile(st.st_mode)) {
        failure = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        error = kind;
    } else if (static_cast<uintmax_t>(st.st_size) > limit) {
        failure = EFBIG;
        error = TooLarge(limit);
    }
    // A file's size says nothing for /proc (0) and little for sysfs: the
    // read itself stops one byte past the limit.
    text.clear();
    char buffer[4096];
    while (!failure) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = errno;
            error = std::strerror(failure);
        } else if (n == 0) {
            break;
        } else if (text.append(buffer, static_cast<size_t>(n)).size() > limit) {
            failure = EFBIG;
            error = TooLarge(limit);
        }
    }
    ::close(fd);
    if (failure)
        text.clear();
    errno = failure;
    return failure == 0;
}

std::string cpuinfo(const std::string& revision)
{
    std::string text = "processor\t: 0\n"
                       "model name\t: ARMv6-compatible processor rev 7 (v6l)\n"
                       "BogoMIPS\t: 697.95\n"
                       "Features\t: half thumb fastmult vfp edsp java tls \n"
                       "CPU implementer\t: 0x41\n"
                       "CPU architecture: 7\n"
                       "CPU variant\t: 0x0\n"
                       "CPU part\t: 0xb76\n"
                       "CPU revision\t: 7\n"
                       "\n"
                       "Hardware\t: BCM2708\n";
    if (!revision.empty())
        text += "Revision\t: " + revision + "\n";
    text += "Serial\t\t: 000000003d1c8e52\n";
    return text;
}

std::string cpuinfo_of_revision(int revision)
{
    static const char* const codes[3] = {"", "0002", "000e"};
    return cpuinfo(revision == 1 || revision == 2 ? codes[revision] : codes[0]);
}

void set_file(const std::string& path, std::optional<std::string> content)
{
    Files()[path] = std::move(content);
}

void redirect_file(const std::string& path, const std::string& host_path)
{
    Files()[path] = Redirect{host_path};
}

uint32_t open_streams() { return OpenStreams; }

int board_revision()
{
    const auto it = Files().find(CpuinfoPath);
    FILE* file = it == Files().end() ? nullptr : OpenVirtual(it->second, "r");
    if (!file)
        return 1;
    // The first boards' codes: 0002 and 0003 (0000 and 0001 were never
    // made), with bit 23 clear (no new-style code) and whatever flags the
    // bits from 24 up carry.
    constexpr unsigned long NewStyle = 0x00800000, Flags = 0xFF000000, LastFirstBoard = 3;
    int revision = 1;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        char* colon = std::strchr(line, ':');
        if (std::strncmp(line, "Revision", 8) != 0 || !colon)
            continue;
        const unsigned long code = std::strtoul(colon + 1, nullptr, 16);
        revision = !(code & NewStyle) && (code & ~Flags & ~NewStyle) <= LastFirstBoard ? 1 : 2;
        break;
    }
    std::fclose(file);
    return revision;
}

void wiring::files_power_on()
{
    Files() = Defaults();
}

} // namespace sim

namespace sim {
namespace {

// The virtual file for path, or nullptr when the path is not one of ours.
const Source* Virtual(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    auto& files = Files();
    const auto it = files.find(path);
    return it == files.end() ? nullptr : &it->second;
}

} // namespace
} // namespace sim

extern "C" FILE* __wrap_fopen(const char* path, const char* mode)
{
    if (const sim::Source* source = sim::Virtual(path, mode))
        return sim::OpenVirtual(*source, mode);
    return __real_fopen(path, mode);
}

#ifdef __GLIBC__
// With 64-bit file offsets (the default of some 32-bit ARM toolchains)
// glibc's header turns every fopen call into one of fopen64.
extern "C" FILE* __wrap_fopen64(const char* path, const char* mode)
{
    if (const sim::Source* source = sim::Virtual(path, mode))
        return sim::OpenVirtual(*source, mode);
    return __real_fopen64(path, mode);
}
#endif
