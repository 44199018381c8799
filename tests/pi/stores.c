// A plugin for qemu-user (-plugin stores.so,block=PATH,log=PATH) that writes
// down every store the program makes into its mapping of the file PATH (the
// GPIO block bound over /dev/gpiomem): the offset in the file and the word
// there just after the store. The file itself keeps only the last word of
// each register, and the set and clear registers are written thousands of
// times a tick, too fast for a reader of the file to follow.
//
// Debian ships qemu's plugin support but not its header: the few functions
// of the plugin interface (version 1, qemu 7.2) used here are declared below
// as qemu declares them.
//
// The log is a file mapped shared, so that it is complete even when the
// program is killed: a 64-bit count of records, then the records, each two
// 32-bit words (offset, word).
#include <fcntl.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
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

size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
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
enum { BlockSize = 4096, LogRecords = 32 << 20 };

struct Record {
    uint32_t offset;
    uint32_t word;
};
struct Log {
    uint64_t count;
    struct Record records[LogRecords];
};

static struct stat block_file;     // the file whose mapping is watched
static volatile uint32_t* block;   // the plugin's own mapping of it
static struct Log* log_file;
static int64_t mmap_syscall;       // mmap2 on 32-bit ARM, mmap on AArch64
static bool mapping_the_block;     // an mmap of the file is under way
static uint64_t block_start = 1, block_end = 0; // where the program mapped it

static void on_syscall(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t a1, uint64_t a2, uint64_t a3,
                       uint64_t a4, uint64_t a5, uint64_t a6, uint64_t a7, uint64_t a8)
{
    (void)id, (void)vcpu, (void)a1, (void)a2, (void)a3, (void)a4, (void)a6, (void)a7, (void)a8;
    struct stat file;
    // The program's file descriptors are the process's own under qemu-user.
    mapping_the_block = num == mmap_syscall && fstat((int)a5, &file) == 0 && file.st_dev == block_file.st_dev &&
                        file.st_ino == block_file.st_ino;
}

static void on_syscall_return(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, int64_t ret)
{
    (void)id, (void)vcpu;
    if (num == mmap_syscall && mapping_the_block && ret > 0 && (uint64_t)ret % BlockSize == 0) {
        block_start = (uint64_t)ret;
        block_end = block_start + BlockSize;
    }
    mapping_the_block = false;
}

static void on_store(unsigned int vcpu, qemu_plugin_meminfo_t info, uint64_t vaddr, void* userdata)
{
    (void)vcpu, (void)info, (void)userdata;
    if (vaddr < block_start || vaddr >= block_end || log_file->count >= LogRecords)
        return;
    const uint32_t offset = (uint32_t)(vaddr - block_start) & ~3u;
    log_file->records[log_file->count] = (struct Record){offset, block[offset / 4]};
    __atomic_store_n(&log_file->count, log_file->count + 1, __ATOMIC_RELEASE);
}

static void on_translation(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    for (size_t i = 0; i < qemu_plugin_tb_n_insns(tb); i++)
        qemu_plugin_register_vcpu_mem_cb(qemu_plugin_tb_get_insn(tb, i), on_store, QEMU_PLUGIN_CB_NO_REGS,
                                         QEMU_PLUGIN_MEM_W, NULL);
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

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info,
                                                               int argc, char** argv)
{
    const char *block_path = NULL, *log_path = NULL;
    for (int i = 0; i < argc; i++) {
        if (strncmp(argv[i], "block=", 6) == 0)
            block_path = argv[i] + 6;
        else if (strncmp(argv[i], "log=", 4) == 0)
            log_path = argv[i] + 4;
    }
    mmap_syscall = strcmp(info->target_name, "aarch64") == 0 ? 222 : 192;
    if (!block_path || !log_path || stat(block_path, &block_file) != 0) {
        fprintf(stderr, "stores.so: needs block=BLOCK,log=LOG with an existing BLOCK\n");
        return 1;
    }
    block = map_file(block_path, O_RDONLY, BlockSize, PROT_READ);
    log_file = map_file(log_path, O_RDWR | O_CREAT | O_TRUNC, sizeof(struct Log), PROT_READ | PROT_WRITE);
    if (!block || !log_file)
        return 1;
    qemu_plugin_register_vcpu_syscall_cb(id, on_syscall);
    qemu_plugin_register_vcpu_syscall_ret_cb(id, on_syscall_return);
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translation);
    return 0;
}
