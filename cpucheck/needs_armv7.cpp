// The armhf build's code is ARMv7 (Thumb-2) from the C library's start code
// on: on an ARMv6 CPU (Pi 1, Zero) its first instruction is an illegal one.
// This file alone is compiled as ARMv6 ARM code (see CMakeLists.txt) and
// runs from .preinit_array, which the dynamic loader calls before the
// program's entry point, so that such a CPU gets a clear word instead.
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int WrongCpu = 1;
constexpr std::size_t PlatformMax = 16; // the kernel's names are "v6l", "v7l", "v8l"

void Say(const char* text, std::size_t length)
{
    // Nothing to do about a failed write: the status still tells.
    if (write(STDERR_FILENO, text, length) < 0)
        return;
}

void Say(const char* text)
{
    Say(text, std::strlen(text));
}

// The architecture number in the kernel's platform name ("v6l" -> 6), or 0
// for a name of another form.
uint32_t ArchitectureOf(const char* platform)
{
    if (platform[0] != 'v')
        return 0;
    uint32_t number = 0;
    for (std::size_t i = 1; i < PlatformMax && platform[i] >= '0' && platform[i] <= '9'; i++)
        number = number * 10 + uint32_t(platform[i] - '0');
    return number;
}

void RefuseCpusBeforeArmv7(int, char**, char**)
{
    const char* platform = reinterpret_cast<const char*>(getauxval(AT_PLATFORM));
    // A kernel that names no platform, or names it otherwise, is let through:
    // better the old illegal instruction than refusing a CPU that would do.
    if (platform == nullptr)
        return;
    const uint32_t architecture = ArchitectureOf(platform);
    if (architecture == 0 || architecture >= 7)
        return;
    Say("tovanel-demo: this is the armhf build, which needs an ARMv7 CPU or newer (Pi 2 and later); "
        "this CPU is ");
    Say(platform, strnlen(platform, PlatformMax));
    Say(".\ntovanel-demo: take the armv6 build (tovanel-demo-armv6, or the 32-bit package): "
        "it runs on every Raspberry Pi.\n");
    _exit(WrongCpu);
}

} // namespace

[[gnu::section(".preinit_array"), gnu::used]] void (*const TovanelCpuCheck)(int, char**, char**) =
    RefuseCpusBeforeArmv7;
