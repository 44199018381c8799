/*
 * Reads the compatible property into a bounded buffer, picks the SoC from its strings and turns
 * that into a GPIO block. Only DetectChip touches the system; the functions it chains work on
 * their arguments alone.
 */
#include "pi/chip.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace pi {
namespace {

constexpr std::string_view Bcm2712 = "brcm,bcm2712";
constexpr std::string_view PiSocPrefix = "brcm,bcm2";

// Far more than any Pi's compatible property holds.
constexpr size_t CompatibleMax = 1024;

} // namespace

Soc SocOfCompatible(const char* data, size_t size)
{
    Soc soc = Soc::Unnamed;
    // Only strings ended by their NUL count: a piece without one may have
    // been cut ("brcm,bcm27").
    for (size_t start = 0; start < size;) {
        const void* end = std::memchr(data + start, '\0', size - start);
        if (!end)
            break;
        const std::string_view name(data + start, static_cast<const char*>(end) - (data + start));
        // Tested before the prefix, which this name also starts with. A prefix match does not
        // return, since a later string may still be this one.
        if (name == Bcm2712)
            return Soc::Bcm2712;
        if (name.starts_with(PiSocPrefix))
            soc = Soc::Bcm283x;
        // The 1 skips the NUL, so even an empty string moves the scan on.
        start += name.size() + 1;
    }
    return soc;
}

GpioChip ChipOf(Soc soc, bool rp1BlockThere)
{
    switch (soc) {
    case Soc::Bcm2712:
        return GpioChip::Rp1;
    case Soc::Bcm283x:
        return GpioChip::Bcm2835;
    case Soc::Unnamed:
        break;
    }
    return rp1BlockThere ? GpioChip::Rp1 : GpioChip::Bcm2835;
}

GpioChip DetectChip(const char* compatiblePath, const char* rp1BlockPath)
{
    char data[CompatibleMax];
    size_t size = 0;
    if (const int fd = open(compatiblePath, O_RDONLY | O_CLOEXEC); fd >= 0) {
        ssize_t got;
        while (size < sizeof data && (got = read(fd, data + size, sizeof data - size)) > 0)
            size += static_cast<size_t>(got);
        close(fd);
    }
    // An unreadable file leaves size at 0, which gives Unnamed, so the presence of RP1's block
    // decides.
    return ChipOf(SocOfCompatible(data, size), access(rp1BlockPath, F_OK) == 0);
}

} // namespace pi
