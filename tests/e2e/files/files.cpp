// A program of the kit that reads files through every way of opening one:
// for each path of its command line (by default the virtual board's three
// files), one line an API, "API: BYTES" with the bytes escaped (\n, \\), or
// "API: error REASON"; then what every way of asking after a file says of
// it, under "== stat PATH" ("API: readable file of N bytes") and "== access
// PATH" ("API: readable only"); then it starts the board and sleeps for ever. Built
// with _FORTIFY_SOURCE, so that an open with flags unknown at compile time
// is glibc's checked __open_2.
#include "board/board.h"
#include "graphics/lcd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

void Show(const char* api, const std::string& bytes)
{
    std::string escaped;
    for (const char c : bytes)
        escaped += c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
    std::printf("%s: %s\n", api, escaped.c_str());
}

void Failed(const char* api, int error) { std::printf("%s: error %s\n", api, std::strerror(error)); }

void ByStream(const char* api, FILE* file)
{
    if (!file)
        return Failed(api, errno);
    std::string bytes;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    std::fclose(file);
    Show(api, bytes);
}

void ByDescriptor(const char* api, int fd)
{
    if (fd < 0)
        return Failed(api, errno);
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(n));
    close(fd);
    Show(api, bytes);
}

template <typename Stream>
void ByCxxStream(const char* api, Stream&& stream)
{
    if (!stream.is_open())
        return Failed(api, errno);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    Show(api, bytes.str());
}

void ReadAll(const char* path)
{
    std::printf("== %s\n", path);
    // Not known when compiled: the fortified open and openat call
    // __open_2 and __openat_2.
    volatile int read_only = O_RDONLY;
    ByStream("fopen", std::fopen(path, "r"));
    ByCxxStream("ifstream", std::ifstream(path));
    ByCxxStream("fstream", std::fstream(path, std::ios::in));
    ByDescriptor("open", open(path, O_RDONLY));
    ByDescriptor("openat", openat(AT_FDCWD, path, O_RDONLY | O_CLOEXEC));
    ByDescriptor("open checked", open(path, read_only));
    ByDescriptor("openat checked", openat(AT_FDCWD, path, read_only));
#ifdef __GLIBC__
    ByStream("fopen64", fopen64(path, "r"));
    ByDescriptor("open64", open64(path, O_RDONLY));
    ByDescriptor("openat64", openat64(AT_FDCWD, path, O_RDONLY));
#endif
}

template <typename Stat>
void Described(const char* api, int result, const Stat& st)
{
    if (result != 0)
        return Failed(api, errno);
    if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IRUSR))
        return (void)std::printf("%s: mode %o\n", api, static_cast<unsigned>(st.st_mode));
    std::printf("%s: readable file of %lld bytes\n", api, static_cast<long long>(st.st_size));
}

// libstdc++ asks the C library itself: status is stat, symlink_status
// lstat, file_size stat again.
void ByFilesystem(const char* api, const std::filesystem::file_status status, const char* path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(status))
        return Failed(api, ENOENT);
    const uintmax_t size = fs::file_size(path, error);
    if (error)
        return Failed(api, error.value());
    if (status.type() != fs::file_type::regular || (status.permissions() & fs::perms::owner_read) == fs::perms::none)
        return (void)std::printf("%s: not a readable file\n", api);
    std::printf("%s: readable file of %ju bytes\n", api, size);
}

void Access(const char* api, int readable, int writable, int runnable)
{
    if (readable != 0)
        return Failed(api, errno);
    std::printf("%s: %s\n", api, writable == 0 || runnable == 0 ? "readable and more" : "readable only");
}

void DescribeAll(const char* path)
{
    std::printf("== stat %s\n", path);
    struct stat st;
    Described("stat", stat(path, &st), st);
    Described("lstat", lstat(path, &st), st);
    Described("fstatat", fstatat(AT_FDCWD, path, &st, 0), st);
#ifdef __GLIBC__
    struct stat64 st64;
    Described("stat64", stat64(path, &st64), st64);
    Described("lstat64", lstat64(path, &st64), st64);
    Described("fstatat64", fstatat64(AT_FDCWD, path, &st64, 0), st64);
#endif
    std::error_code error;
    ByFilesystem("filesystem::status", std::filesystem::status(path, error), path);
    ByFilesystem("filesystem::symlink_status", std::filesystem::symlink_status(path, error), path);
    std::printf("== access %s\n", path);
    Access("access", access(path, R_OK), access(path, W_OK), access(path, X_OK));
    Access("faccessat", faccessat(AT_FDCWD, path, R_OK, 0), faccessat(AT_FDCWD, path, W_OK, 0),
           faccessat(AT_FDCWD, path, X_OK, AT_EACCESS));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        for (const char* path :
             {"/proc/cpuinfo", "/sys/class/thermal/thermal_zone0/temp", "/proc/loadavg"})
        {
            ReadAll(path);
            DescribeAll(path);
        }
    }
    for (int i = 1; i < argc; i++) {
        ReadAll(argv[i]);
        DescribeAll(argv[i]);
    }
    std::fflush(stdout);
    if (!TovanelHwInit())
        return 1;
    LCD_Init();
    for (;;)
        SleepMs(100);
}
