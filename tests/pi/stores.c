// A plugin for qemu-user that writes down what the program does to its
// mapping of a GPIO block (a file bound over /dev/gpiomem or /dev/gpiomem0):
//   -plugin stores.so,block=PATH,log=PATH[,level=OFFSET,hold=BIT@SLEEP...][,end=SLEEP]
// In order: every store into the mapping (the offset in the file and the
// word there just after the store), every load from it (the offset and the
// word read), and every sleep of the program (the guest instructions since
// the sleep before). The file itself keeps only the last word of each
// register, and the pin registers are written thousands of times a tick,
// too fast for a reader of the file to follow.
//
// A press: hold=BIT@SLEEP clears bit BIT of the word at offset OFFSET of the
// file when the program enters its sleep number SLEEP (0 the first) and sets
// it again at the next one, while the program waits in the kernel: the
// program's next reading of its buttons sees it, however fast qemu runs. Each
// such write is logged as well, after the sleep. end=SLEEP ends the program
// (status 0) as it enters that sleep: a run of so many ticks, whatever the
// speed of the machine.
//
// Debian ships qemu's plugin support but not its header: the few functions
// of the plugin interface (version 1, qemu 7.2) used here are declared below
// as qemu declares them.
//
// The log is a file mapped shared, so that it is complete even when the
// program is killed: a 64-bit count of records, then the records, each two
// 32-bit words: the kind (bits 31..24) with the offset, then the word.
#include <fcntl.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// --- qemu's plugin interface ------------------------------------------------
typedef uint64_t qemu_plugin_id_t;
typedef uint32_t qemu_plugin_meminfo_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
typedef struct {
    const char* target_name;
    struct {
        int min;
        int cur;
    } version;
    bool system_emulation;
} qemu_info_t;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
enum qemu_plugin_mem_rw { QEMU_PLUGIN_MEM_R = 1, QEMU_PLUGIN_MEM_W, QEMU_PLUGIN_MEM_RW };
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };

size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
bool qemu_plugin_mem_is_store(qemu_plugin_meminfo_t info);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb* tb, enum qemu_plugin_op op, void* ptr,
                                              uint64_t imm);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           void (*cb)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb));
void qemu_plugin_register_vcpu_mem_cb(struct qemu_plugin_insn* insn,
                                      void (*cb)(unsigned int vcpu, qemu_plugin_meminfo_t info, uint64_t vaddr,
                                                 void* userdata),
                                      enum qemu_plugin_cb_flags flags, enum qemu_plugin_mem_rw rw, void* userdata);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t id,
                                          void (*cb)(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t a1,
                                                     uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                                                     uint64_t a7, uint64_t a8));
void qemu_plugin_register_vcpu_syscall_ret_cb(qemu_plugin_id_t id,
                                              void (*cb)(qemu_plugin_id_t id, unsigned int vcpu, int64_t num,
                                                         int64_t ret));

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

// --- the plugin -------------------------------------------------------------
enum { PageSize = 4096, LogRecords = 32 << 20, MaxHolds = 16 };
// The kinds of record, in the top byte of the first word.
enum { KindStore = 0, KindLoad = 1, KindSleep = 2, KindLevel = 3 };

struct Record {
    uint32_t kind_offset;
    uint32_t word;
};
struct Log {
    uint64_t count;
    struct Record records[LogRecords];
};

// The system calls of a sleep and of a mapping, by target.
struct Calls {
    const char* target;
    int64_t mmap;
    int64_t sleeps[3];
};
static const struct Calls CallsOf[] = {
    {"aarch64", 222, {101, 115, -1}}, // mmap; nanosleep, clock_nanosleep
    {"arm", 192, {162, 265, 407}},    // mmap2; nanosleep, clock_nanosleep, clock_nanosleep_time64
};

static struct stat block_file;     // the file whose mapping is watched
static volatile uint32_t* block;   // the plugin's own mapping of it
static uint64_t block_size;
static struct Log* log_file;
static const struct Calls* calls;
static bool mapping_the_block;     // an mmap of the file is under way
static uint64_t mapping_length;
static uint64_t block_start = 1, block_end = 0; // where the program mapped it
static uint64_t instructions;      // guest instructions run, counted inline
static uint64_t instructions_at_sleep;
static uint64_t sleeps;
static uint32_t level_offset;
static struct {
    uint32_t bit;
    uint64_t sleep;
} holds[MaxHolds];
static int hold_count;
static uint64_t end_sleep = UINT64_MAX;

static void append(uint32_t kind, uint32_t offset, uint32_t word)
{
    if (log_file->count >= LogRecords)
        return;
    log_file->records[log_file->count] = (struct Record){kind << 24 | offset, word};
    __atomic_store_n(&log_file->count, log_file->count + 1, __ATOMIC_RELEASE);
}

static bool is_sleep(int64_t num)
{
    for (size_t i = 0; i < sizeof calls->sleeps / sizeof calls->sleeps[0]; i++)
        if (calls->sleeps[i] == num)
            return true;
    return false;
}

// The presses due at this sleep: a bit held from its sleep to the next.
static void hold_buttons(uint64_t sleep)
{
    uint32_t level = block[level_offset / 4];
    const uint32_t before = level;
    for (int i = 0; i < hold_count; i++)
        if (holds[i].sleep + 1 == sleep)
            level |= 1u << holds[i].bit;
    for (int i = 0; i < hold_count; i++)
        if (holds[i].sleep == sleep)
            level &= ~(1u << holds[i].bit);
    if (level != before) {
        block[level_offset / 4] = level;
        append(KindLevel, level_offset, level);
    }
}

static void on_syscall(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t a1, uint64_t a2, uint64_t a3,
                       uint64_t a4, uint64_t a5, uint64_t a6, uint64_t a7, uint64_t a8)
{
    (void)id, (void)vcpu, (void)a1, (void)a3, (void)a4, (void)a6, (void)a7, (void)a8;
    if (is_sleep(num)) {
        append(KindSleep, 0, (uint32_t)(instructions - instructions_at_sleep));
        instructions_at_sleep = instructions;
        if (sleeps == end_sleep)
            _exit(0);
        hold_buttons(sleeps++);
        return;
    }
    struct stat file;
    // The program's file descriptors are the process's own under qemu-user.
    mapping_the_block = num == calls->mmap && fstat((int)a5, &file) == 0 && file.st_dev == block_file.st_dev &&
                        file.st_ino == block_file.st_ino;
    mapping_length = a2;
}

static void on_syscall_return(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, int64_t ret)
{
    (void)id, (void)vcpu;
    if (num == calls->mmap && mapping_the_block && ret > 0 && (uint64_t)ret % PageSize == 0) {
        block_start = (uint64_t)ret;
        // Past the file's end a mapping has no words to log.
        block_end = block_start + (mapping_length < block_size ? mapping_length : block_size);
    }
    mapping_the_block = false;
}

static void on_access(unsigned int vcpu, qemu_plugin_meminfo_t info, uint64_t vaddr, void* userdata)
{
    (void)vcpu, (void)userdata;
    if (vaddr < block_start || vaddr >= block_end)
        return;
    const uint32_t offset = (uint32_t)(vaddr - block_start) & ~3u;
    append(qemu_plugin_mem_is_store(info) ? KindStore : KindLoad, offset, block[offset / 4]);
}

static void on_translation(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    const size_t count = qemu_plugin_tb_n_insns(tb);
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &instructions, count);
    for (size_t i = 0; i < count; i++)
        qemu_plugin_register_vcpu_mem_cb(qemu_plugin_tb_get_insn(tb, i), on_access, QEMU_PLUGIN_CB_NO_REGS,
                                         QEMU_PLUGIN_MEM_RW, NULL);
}

static void* map_file(const char* path, int flags, size_t size, int prot)
{
    const int fd = open(path, flags, 0644);
    if (fd < 0 || ((flags & O_CREAT) && ftruncate(fd, (off_t)size) != 0)) {
        perror(path);
        return NULL;
    }
    void* map = mmap(NULL, size, prot, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) {
        perror(path);
        return NULL;
    }
    return map;
}

static bool read_hold(const char* text)
{
    unsigned bit;
    unsigned long long sleep;
    char end;
    if (hold_count == MaxHolds || sscanf(text, "%u@%llu%c", &bit, &sleep, &end) != 2 || bit > 31)
        return false;
    holds[hold_count].bit = bit;
    holds[hold_count++].sleep = sleep;
    return true;
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info,
                                                               int argc, char** argv)
{
    const char *block_path = NULL, *log_path = NULL;
    bool understood = true;
    for (int i = 0; i < argc; i++) {
        if (strncmp(argv[i], "block=", 6) == 0)
            block_path = argv[i] + 6;
        else if (strncmp(argv[i], "log=", 4) == 0)
            log_path = argv[i] + 4;
        else if (strncmp(argv[i], "level=", 6) == 0)
            level_offset = (uint32_t)strtoul(argv[i] + 6, NULL, 0) & ~3u;
        else if (strncmp(argv[i], "end=", 4) == 0)
            end_sleep = strtoull(argv[i] + 4, NULL, 0);
        else if (strncmp(argv[i], "hold=", 5) != 0 || !read_hold(argv[i] + 5))
            understood = false;
    }
    for (size_t i = 0; i < sizeof CallsOf / sizeof CallsOf[0]; i++)
        if (strcmp(info->target_name, CallsOf[i].target) == 0)
            calls = &CallsOf[i];
    if (!understood || !calls || !block_path || !log_path || stat(block_path, &block_file) != 0 ||
        block_file.st_size < PageSize || level_offset >= (uint64_t)block_file.st_size) {
        fprintf(stderr, "stores.so: needs block=BLOCK,log=LOG[,level=OFFSET,hold=BIT@SLEEP...][,end=SLEEP] with an existing "
                        "BLOCK of a page or more, on arm or aarch64\n");
        return 1;
    }
    block_size = (uint64_t)block_file.st_size;
    block = map_file(block_path, hold_count ? O_RDWR : O_RDONLY, block_size,
                     hold_count ? PROT_READ | PROT_WRITE : PROT_READ);
    log_file = map_file(log_path, O_RDWR | O_CREAT | O_TRUNC, sizeof(struct Log), PROT_READ | PROT_WRITE);
    if (!block || !log_file)
        return 1;
    qemu_plugin_register_vcpu_syscall_cb(id, on_syscall);
    qemu_plugin_register_vcpu_syscall_ret_cb(id, on_syscall_return);
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translation);
    return 0;
}
