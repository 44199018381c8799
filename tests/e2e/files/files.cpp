// A program of the kit that reads files through every way of opening one:
// for each path of its command line (by default the virtual board's three
// files), one line an API, "API: BYTES" with the bytes escaped (\n, \\), or
// "API: error REASON"; then it starts the board and sleeps for ever. Built
// with _FORTIFY_SOURCE, so that an open with flags unknown at compile time
// is glibc's checked __open_2.
#include "board/board.h"
#include "graphics/lcd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        for (const char* path :
             {"/proc/cpuinfo", "/sys/class/thermal/thermal_zone0/temp", "/proc/loadavg"})
            ReadAll(path);
    }
    for (int i = 1; i < argc; i++)
        ReadAll(argv[i]);
    std::fflush(stdout);
    if (!TovanelHwInit())
        return 1;
    LCD_Init();
    for (;;)
        SleepMs(100);
}
