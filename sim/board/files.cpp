// The files the program reads from the host, served by the virtual board.
// Every program that holds the virtual board is linked with --wrap=fopen
// (the tovanel_sim target carries the option), so each fopen call lands in
// __wrap_fopen; every path that is not ours goes on to the C library's own,
// __real_fopen. The linker does this the same way under GNU ld and wasm-ld,
// where dlsym(RTLD_NEXT) would abort. The twins and the pages take the
// other ways of opening a file here too (program_files.cpp).
//
// A virtual file opened is a file of its own, in memory (memfd_create, or
// an unlinked file of the page's in-memory file system), with the contents
// of the moment of the open: the kernel reads, seeks, stats and closes it,
// and a stream on it has a descriptor, which libstdc++'s file streams read
// through.
#include "sim/sim.h"
#include "sim/board/wiring.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <string_view>
#include <variant>
#include <vector>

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

// The descriptors of the virtual files opened, with the file each is: one
// whose descriptor is closed, or now another file's, is closed.
struct Opened {
    int fd;
    dev_t device;
    ino_t inode;
};

std::vector<Opened>& OpenedFiles()
{
    static std::vector<Opened> opened;
    return opened;
}

bool StillOpen(const Opened& o)
{
    struct stat st;
    return fstat(o.fd, &st) == 0 && st.st_dev == o.device && st.st_ino == o.inode;
}

uint32_t CountOpen()
{
    auto& opened = OpenedFiles();
    std::erase_if(opened, [](const Opened& o) { return !StillOpen(o); });
    return static_cast<uint32_t>(opened.size());
}

// A file in memory of its own, nameless, and what fstat says of it. The
// page's file system tells nothing of a file once it is unlinked, so its
// files are not counted open (nothing in the page counts them).
int MemoryFile(bool cloexec, struct stat& st)
{
#ifdef __EMSCRIPTEN__
    char name[] = "/tmp/tovanel-file-XXXXXX";
    const int fd = mkstemp(name);
    (void)cloexec;
#else
    const int fd = memfd_create("tovanel-virtual-file", (cloexec ? MFD_CLOEXEC : 0u) | MFD_ALLOW_SEALING);
#endif
    if (fd >= 0 && fstat(fd, &st) != 0) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
        return -1;
    }
#ifdef __EMSCRIPTEN__
    if (fd >= 0)
        unlink(name);
#endif
    return fd;
}

// The text in a file of its own, read from its start; -1 with errno set.
int OpenText(const std::string& text, bool cloexec)
{
    struct stat st;
    const int fd = MemoryFile(cloexec, st);
    if (fd < 0)
        return -1;
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int failure = n < 0 ? errno : EIO;
            ::close(fd);
            errno = failure;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
#ifdef F_SEAL_WRITE
    // Read-only, as on the Pi; where seals are unknown (an emulator) the
    // file is the program's own copy anyway.
    fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
#endif
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
        return -1;
    }
    CountOpen(); // forgets the closed ones
    OpenedFiles().push_back({fd, st.st_dev, st.st_ino});
    return fd;
}

// The contents of the file as an open of it now reads them; false with
// errno set for a missing file or one that cannot be read.
bool Contents(const Source& source, std::string& text)
{
    if (const auto* content = std::get_if<std::optional<std::string>>(&source)) {
        if (!*content) {
            errno = ENOENT;
            return false;
        }
        text = **content;
        return true;
    }
    if (const auto* redirect = std::get_if<Redirect>(&source)) {
        std::string error;
        return read_host_file(redirect->host_path, SmallFileLimit, text, error);
    }
    if (std::holds_alternative<Loadavg>(source)) {
        text = LoadavgText(now_ms());
        return true;
    }
    char line[24];
    std::snprintf(line, sizeof line, "%ld\n", ThermalReading(now_ms()));
    text = line;
    return true;
}

// Every virtual file is read-only on the Pi as well.
int OpenVirtualFd(const Source& source, int flags)
{
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC)) {
        errno = EACCES;
        return -1;
    }
    if (flags & O_DIRECTORY) {
        errno = ENOTDIR;
        return -1;
    }
    std::string text;
    if (!Contents(source, text))
        return -1;
    return OpenText(text, flags & O_CLOEXEC);
}

FILE* OpenVirtual(const Source& source, const char* mode)
{
    if (mode[0] != 'r' || std::strchr(mode, '+')) {
        errno = EACCES;
        return nullptr;
    }
    const int fd = OpenVirtualFd(source, O_RDONLY | (std::strchr(mode, 'e') ? O_CLOEXEC : 0));
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "r");
    if (!file) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
    }
    return file;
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

// The host's file itself: in a twin, open is the virtual board's, and a
// redirection of a virtual file to the host's file of the same path would
// come back here for ever.
int HostOpen(const char* path, int flags)
{
#ifdef __EMSCRIPTEN__
    return ::open(path, flags); // the page redirects no file to the host
#else
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, 0));
#endif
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
    const int fd = HostOpen(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

uint32_t open_streams() { return CountOpen(); }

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
    // Room for the files a program holds open at once, so that an open
    // costs the same every time.
    OpenedFiles().reserve(16);
}

} // namespace sim

namespace sim {
namespace {

// The virtual file for path, or nullptr when the path is not one of ours.
const Source* Virtual(const char* path)
{
    if (!path)
        return nullptr;
    auto& files = Files();
    const auto it = files.find(path);
    return it == files.end() ? nullptr : &it->second;
}

} // namespace

bool is_virtual_file(const char* path) { return Virtual(path) != nullptr; }

int open_virtual_file(const char* path, int flags)
{
    const Source* source = Virtual(path);
    if (!source) {
        errno = ENOENT;
        return -1;
    }
    return OpenVirtualFd(*source, flags);
}

bool virtual_file_size(const char* path, size_t& size)
{
    const Source* source = Virtual(path);
    std::string text;
    if (!source) {
        errno = ENOENT;
        return false;
    }
    if (!Contents(*source, text))
        return false;
    // The kernel makes procfs' and sysfs' contents at the read, so it
    // cannot know their length before: a program that sizes its read by
    // stat reads nothing of them on the Pi, and so it does here.
    const std::string_view where = path;
    size = where.starts_with("/proc/") ? 0 : where.starts_with("/sys/") ? 4096 : text.size();
    return true;
}

FILE* fopen_virtual_file(const char* path, const char* mode)
{
    const Source* source = Virtual(path);
    if (!source || !mode) {
        errno = source ? EINVAL : ENOENT;
        return nullptr;
    }
    return OpenVirtual(*source, mode);
}

} // namespace sim

extern "C" FILE* __wrap_fopen(const char* path, const char* mode)
{
    if (sim::is_virtual_file(path))
        return sim::fopen_virtual_file(path, mode);
    return __real_fopen(path, mode);
}

#ifdef __GLIBC__
// With 64-bit file offsets (the default of some 32-bit ARM toolchains)
// glibc's header turns every fopen call into one of fopen64.
extern "C" FILE* __wrap_fopen64(const char* path, const char* mode)
{
    if (sim::is_virtual_file(path))
        return sim::fopen_virtual_file(path, mode);
    return __real_fopen64(path, mode);
}
#endif
