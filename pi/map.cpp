/*
 * Opens the device, maps BlockBytes of it shared for reading and writing, and returns the mapping,
 * which nothing here unmaps.
 */
#include "pi/map.h"

#include "pi/rp1.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pi {

volatile uint32_t* MapRp1Block(const char* path)
{
    const int fd = open(path, O_RDWR | O_SYNC | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "rp1: Unable to open %s: %s\n", path, std::strerror(errno));
        return nullptr;
    }
    void* block = mmap(nullptr, rp1::BlockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // Saved before close, which may overwrite errno and lose mmap's cause.
    const int error = errno;
    // The mapping outlives its descriptor.
    close(fd);
    if (block == MAP_FAILED) {
        std::fprintf(stderr, "rp1: %s mmap failed: %s\n", path, std::strerror(error));
        return nullptr;
    }
    return static_cast<volatile uint32_t*>(block);
}

} // namespace pi
