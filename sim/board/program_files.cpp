// Every way of opening a file, virtual for the program alone
// (tovanel_program_files, which the twins and the pages link): open,
// openat, their 64-bit names of 32-bit glibc and the checked forms of
// _FORTIFY_SOURCE (__open_2), besides fopen (files.cpp); and every way of
// asking after one without opening it, stat, lstat, fstatat, access,
// faccessat and glibc's 64-bit stat64, lstat64, fstatat64 (libstdc++'s
// std::filesystem calls stat and lstat, stat64 and lstat64 on 32-bit ARM).
// A path of a virtual file opens it (sim::open_virtual_file) or is
// described as it (a read-only regular file of its size); every other path
// is the host's, as the call asked. A harness that holds the virtual board
// keeps the host's files.
//
// libstdc++ opens its files inside its shared library: std::ifstream calls
// fopen64 there, and --wrap reaches only the references of the objects
// linked. So a dynamically linked twin defines the C library's names
// themselves, exported: the dynamic linker binds every library's calls to
// the executable's definitions first, and the other paths go on to the C
// library's, found after them (dlsym(RTLD_NEXT)). A static link (the ARMv6
// build, the page under wasm-ld, where dlsym(RTLD_NEXT) aborts) holds
// libstdc++'s or libc++'s objects itself: there the calls are wrapped
// (TOVANEL_FILES_WRAPPED), every reference of the link included.
#include "sim/sim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#ifndef TOVANEL_FILES_WRAPPED
#include <dlfcn.h>
#endif

namespace {

// The mode argument, there only with O_CREAT or O_TMPFILE.
bool TakesMode(int flags)
{
#ifdef O_TMPFILE
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return true;
#endif
    return flags & O_CREAT;
}

// What stat says of a virtual file (struct stat, or glibc's struct stat64):
// a read-only regular file of the size its open would read now, dated now
// in virtual time; -1 with errno as its open's.
template <typename Stat>
int StatVirtual(const char* path, Stat* st)
{
    size_t size = 0;
    if (!sim::virtual_file_size(path, size))
        return -1;
    *st = Stat{};
    st->st_mode = S_IFREG | S_IRUSR | S_IRGRP | S_IROTH;
    st->st_nlink = 1;
    st->st_size = static_cast<decltype(st->st_size)>(size);
    st->st_blksize = 4096;
    st->st_blocks = static_cast<decltype(st->st_blocks)>((size + 511) / 512);
    const auto now = static_cast<decltype(st->st_mtim.tv_sec)>(sim::clock_start() + int64_t(sim::now_ms() / 1000));
    st->st_atim.tv_sec = st->st_mtim.tv_sec = st->st_ctim.tv_sec = now;
    return 0;
}

// What access says of it: there and readable, not writable (its open for
// writing is refused) nor runnable.
int AccessVirtual(const char* path, int mode)
{
    size_t size = 0;
    if (!sim::virtual_file_size(path, size))
        return -1;
    if (mode & (W_OK | X_OK)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

} // namespace

#define TOVANEL_MODE(flags, mode)                                                                                 \
    mode_t mode = 0;                                                                                              \
    if (TakesMode(flags)) {                                                                                       \
        va_list arguments;                                                                                        \
        va_start(arguments, flags);                                                                               \
        mode = static_cast<mode_t>(va_arg(arguments, int));                                                       \
        va_end(arguments);                                                                                        \
    }

#ifdef TOVANEL_FILES_WRAPPED

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_openat(int dir, const char* path, int flags, ...);
#ifdef __GLIBC__
int __real_open64(const char* path, int flags, ...);
int __real_openat64(int dir, const char* path, int flags, ...);
int __real___open_2(const char* path, int flags);
int __real___open64_2(const char* path, int flags);
int __real___openat_2(int dir, const char* path, int flags);
int __real___openat64_2(int dir, const char* path, int flags);
#endif
int __real_stat(const char* path, struct stat* st);
int __real_lstat(const char* path, struct stat* st);
int __real_fstatat(int dir, const char* path, struct stat* st, int flags);
int __real_access(const char* path, int mode);
int __real_faccessat(int dir, const char* path, int mode, int flags);
#ifdef __GLIBC__
int __real_stat64(const char* path, struct stat64* st);
int __real_lstat64(const char* path, struct stat64* st);
int __real_fstatat64(int dir, const char* path, struct stat64* st, int flags);
#endif
}

#define TOVANEL_HOST(name) __real_##name
#define TOVANEL_ENTRY(name) __wrap_##name

#else

namespace {

// The C library's function of that name, after the executable's own.
template <typename Function>
Function Host(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Looked up once, at the first call.
#define TOVANEL_HOST(name)                                                                                        \
    ([] {                                                                                                         \
        static const auto host = Host<decltype(&TOVANEL_ENTRY(name))>(#name);                                    \
        return host;                                                                                              \
    }())
#define TOVANEL_ENTRY(name) Tovanel_##name

// The definitions below, under the C library's own names: asm labels, so
// that a header's renaming (open to open64 with 64-bit offsets) does not
// rename them too.
extern "C" {
int Tovanel_open(const char* path, int flags, ...) asm("open");
int Tovanel_openat(int dir, const char* path, int flags, ...) asm("openat");
FILE* Tovanel_fopen(const char* path, const char* mode) asm("fopen");
#ifdef __GLIBC__
int Tovanel_open64(const char* path, int flags, ...) asm("open64");
int Tovanel_openat64(int dir, const char* path, int flags, ...) asm("openat64");
int Tovanel___open_2(const char* path, int flags) asm("__open_2");
int Tovanel___open64_2(const char* path, int flags) asm("__open64_2");
int Tovanel___openat_2(int dir, const char* path, int flags) asm("__openat_2");
int Tovanel___openat64_2(int dir, const char* path, int flags) asm("__openat64_2");
FILE* Tovanel_fopen64(const char* path, const char* mode) asm("fopen64");
#endif
int Tovanel_stat(const char* path, struct stat* st) asm("stat");
int Tovanel_lstat(const char* path, struct stat* st) asm("lstat");
int Tovanel_fstatat(int dir, const char* path, struct stat* st, int flags) asm("fstatat");
int Tovanel_access(const char* path, int mode) asm("access");
int Tovanel_faccessat(int dir, const char* path, int mode, int flags) asm("faccessat");
#ifdef __GLIBC__
int Tovanel_stat64(const char* path, struct stat64* st) asm("stat64");
int Tovanel_lstat64(const char* path, struct stat64* st) asm("lstat64");
int Tovanel_fstatat64(int dir, const char* path, struct stat64* st, int flags) asm("fstatat64");
#endif
}

// fopen: the program's own calls come here through files.cpp's wrap, the
// libraries' directly.
extern "C" FILE* TOVANEL_ENTRY(fopen)(const char* path, const char* mode)
{
    if (sim::is_virtual_file(path))
        return sim::fopen_virtual_file(path, mode);
    return TOVANEL_HOST(fopen)(path, mode);
}

#ifdef __GLIBC__
extern "C" FILE* TOVANEL_ENTRY(fopen64)(const char* path, const char* mode)
{
    if (sim::is_virtual_file(path))
        return sim::fopen_virtual_file(path, mode);
    return TOVANEL_HOST(fopen64)(path, mode);
}
#endif

#endif

extern "C" int TOVANEL_ENTRY(open)(const char* path, int flags, ...)
{
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    TOVANEL_MODE(flags, mode)
    return TOVANEL_HOST(open)(path, flags, mode);
}

extern "C" int TOVANEL_ENTRY(openat)(int dir, const char* path, int flags, ...)
{
    // The virtual files' paths are absolute: the folder does not count.
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    TOVANEL_MODE(flags, mode)
    return TOVANEL_HOST(openat)(dir, path, flags, mode);
}

#ifdef __GLIBC__
extern "C" int TOVANEL_ENTRY(open64)(const char* path, int flags, ...)
{
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    TOVANEL_MODE(flags, mode)
    return TOVANEL_HOST(open64)(path, flags, mode);
}

extern "C" int TOVANEL_ENTRY(openat64)(int dir, const char* path, int flags, ...)
{
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    TOVANEL_MODE(flags, mode)
    return TOVANEL_HOST(openat64)(dir, path, flags, mode);
}

// _FORTIFY_SOURCE's open and openat for flags not known when compiled.
extern "C" int TOVANEL_ENTRY(__open_2)(const char* path, int flags)
{
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    return TOVANEL_HOST(__open_2)(path, flags);
}

extern "C" int TOVANEL_ENTRY(__open64_2)(const char* path, int flags)
{
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    return TOVANEL_HOST(__open64_2)(path, flags);
}

extern "C" int TOVANEL_ENTRY(__openat_2)(int dir, const char* path, int flags)
{
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    return TOVANEL_HOST(__openat_2)(dir, path, flags);
}

extern "C" int TOVANEL_ENTRY(__openat64_2)(int dir, const char* path, int flags)
{
    if (sim::is_virtual_file(path))
        return sim::open_virtual_file(path, flags);
    return TOVANEL_HOST(__openat64_2)(dir, path, flags);
}
#endif

// A virtual file is no link: lstat is stat, and fstatat's flags change
// nothing. Its path is absolute: the folder does not count.
extern "C" int TOVANEL_ENTRY(stat)(const char* path, struct stat* st)
{
    if (sim::is_virtual_file(path))
        return StatVirtual(path, st);
    return TOVANEL_HOST(stat)(path, st);
}

extern "C" int TOVANEL_ENTRY(lstat)(const char* path, struct stat* st)
{
    if (sim::is_virtual_file(path))
        return StatVirtual(path, st);
    return TOVANEL_HOST(lstat)(path, st);
}

extern "C" int TOVANEL_ENTRY(fstatat)(int dir, const char* path, struct stat* st, int flags)
{
    if (sim::is_virtual_file(path))
        return StatVirtual(path, st);
    return TOVANEL_HOST(fstatat)(dir, path, st, flags);
}

extern "C" int TOVANEL_ENTRY(access)(const char* path, int mode)
{
    if (sim::is_virtual_file(path))
        return AccessVirtual(path, mode);
    return TOVANEL_HOST(access)(path, mode);
}

extern "C" int TOVANEL_ENTRY(faccessat)(int dir, const char* path, int mode, int flags)
{
    if (sim::is_virtual_file(path))
        return AccessVirtual(path, mode);
    return TOVANEL_HOST(faccessat)(dir, path, mode, flags);
}

#ifdef __GLIBC__
extern "C" int TOVANEL_ENTRY(stat64)(const char* path, struct stat64* st)
{
    if (sim::is_virtual_file(path))
        return StatVirtual(path, st);
    return TOVANEL_HOST(stat64)(path, st);
}

extern "C" int TOVANEL_ENTRY(lstat64)(const char* path, struct stat64* st)
{
    if (sim::is_virtual_file(path))
        return StatVirtual(path, st);
    return TOVANEL_HOST(lstat64)(path, st);
}

extern "C" int TOVANEL_ENTRY(fstatat64)(int dir, const char* path, struct stat64* st, int flags)
{
    if (sim::is_virtual_file(path))
        return StatVirtual(path, st);
    return TOVANEL_HOST(fstatat64)(dir, path, st, flags);
}
#endif
