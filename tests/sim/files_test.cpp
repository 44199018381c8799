// The two host files the program reads, served by the virtual board, and
// every other path passed through to the host.
#include "board/board.h"
#include "sim/sim.h"
#include "support/files.h"

#include <bcm2835.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole file as the program's stream functions read it; nullopt when it
// does not open.
std::optional<std::string> slurp(const char* path)
{
    FILE* file = std::fopen(path, "r");
    if (!file)
        return std::nullopt;
    std::string text;
    char buf[7]; // small, so that reads cross the buffer's end
    while (std::fgets(buf, sizeof buf, file))
        text += buf;
    std::fclose(file);
    return text;
}

class Files : public testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

TEST_F(Files, DefaultCpuinfoIsARevision2Board)
{
    const auto text = slurp(sim::CpuinfoPath);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\nRevision\t: 000e\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("Hardware\t: BCM2708\n"), std::string::npos);
    EXPECT_EQ(*text, sim::cpuinfo("000e"));
    EXPECT_EQ(GetRaspberryHwRevision(), 2);
    EXPECT_EQ(sim::cpuinfo("").find("Revision"), std::string::npos);
}

TEST_F(Files, ContentMissingAndEmpty)
{
    sim::set_file(sim::CpuinfoPath, "Revision : 0002\n");
    EXPECT_EQ(slurp(sim::CpuinfoPath), "Revision : 0002\n");
    EXPECT_EQ(GetRaspberryHwRevision(), 1);

    sim::set_file(sim::ThermalPath, std::string());
    EXPECT_EQ(slurp(sim::ThermalPath), "") << "an empty file opens and reads nothing";

    sim::set_file(sim::CpuinfoPath, std::nullopt);
    errno = 0;
    EXPECT_EQ(std::fopen(sim::CpuinfoPath, "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(GetRaspberryHwRevision(), 0);

    // A file is read afresh at every open.
    sim::set_file(sim::ThermalPath, "51000\n");
    EXPECT_EQ(slurp(sim::ThermalPath), "51000\n");
    sim::set_file(sim::ThermalPath, "52000\n");
    EXPECT_EQ(slurp(sim::ThermalPath), "52000\n");

    sim::reset();
    EXPECT_EQ(slurp(sim::CpuinfoPath), sim::cpuinfo("000e"));
}

TEST_F(Files, VirtualFilesAreReadOnly)
{
    for (const char* mode : {"w", "a", "r+"}) {
        errno = 0;
        EXPECT_EQ(std::fopen(sim::CpuinfoPath, mode), nullptr) << mode;
        EXPECT_EQ(errno, EACCES) << mode;
    }
}

TEST_F(Files, DefaultThermalFollowsVirtualTime)
{
    std::string first;
    long low = 1000000, high = -1000000;
    int changes = 0;
    for (int i = 0; i < 600; i++) { // four minutes of readings, 400 ms apart
        const auto text = slurp(sim::ThermalPath);
        ASSERT_TRUE(text);
        ASSERT_GE(text->size(), 6u);
        EXPECT_EQ(text->size(), 6u) << "five digits and a line feed: " << *text;
        EXPECT_EQ(text->back(), '\n');
        const long value = std::strtol(text->c_str(), nullptr, 10);
        if (i == 0)
            first = *text;
        else
            changes += *text != first;
        low = std::min(low, value);
        high = std::max(high, value);
        bcm2835_delay(400);
    }
    EXPECT_GE(low, 42000);
    EXPECT_LE(high, 52000);
    EXPECT_GE(high - low, 2000) << "a rise and fall of a few degrees";
    EXPECT_GT(changes, 500);

    // The same virtual time gives the same reading.
    sim::reset();
    EXPECT_EQ(slurp(sim::ThermalPath), first);
}

TEST_F(Files, DefaultLoadavgFollowsVirtualTime)
{
    std::string first;
    double low = 100, high = -1;
    for (int i = 0; i < 300; i++) { // five minutes, a reading a second
        const auto text = slurp(sim::LoadavgPath);
        ASSERT_TRUE(text);
        double one = -1, five = -1, fifteen = -1;
        int running = 0, tasks = 0, last = 0, length = 0;
        ASSERT_EQ(std::sscanf(text->c_str(), "%lf %lf %lf %d/%d %d\n%n", &one, &five, &fifteen, &running, &tasks,
                              &last, &length),
                  6)
            << *text;
        EXPECT_EQ(static_cast<size_t>(length), text->size()) << "one line, as the kernel writes it: " << *text;
        EXPECT_GE(one, 0);
        if (i == 0)
            first = *text;
        low = std::min(low, one);
        high = std::max(high, one);
        bcm2835_delay(1000);
    }
    EXPECT_GE(high - low, 0.5) << "the load swells and falls back";

    sim::reset();
    EXPECT_EQ(slurp(sim::LoadavgPath), first);
}

TEST_F(Files, OtherPathsAndRedirectsGoToTheHost)
{
    const test::TempDir dir;
    const std::string host = dir.write("host", "61234\n");
    const char* path = host.c_str();

    EXPECT_EQ(slurp(path), "61234\n") << "a host file opens as usual";
    FILE* out = std::fopen(path, "w");
    ASSERT_NE(out, nullptr) << "and for writing too";
    std::fputs("40000\n", out);
    std::fclose(out);

    sim::redirect_file(sim::ThermalPath, path);
    EXPECT_EQ(slurp(sim::ThermalPath), "40000\n");
    std::remove(path);
    errno = 0;
    EXPECT_EQ(std::fopen(sim::ThermalPath, "r"), nullptr) << "the host file has gone";
    EXPECT_EQ(errno, ENOENT);

    errno = 0;
    EXPECT_EQ(std::fopen("/nonexistent/tovanel", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, HarnessOpensTheHostsFilesExceptByFopen)
{
    // Only the twins take open (tovanel_program_files): a test or a fuzzer
    // linked with the virtual board keeps the host's. (Its std::ifstream
    // is libstdc++'s fopen: the host's, or in a static link the wrapped
    // one.)
    const char* path = "/nonexistent/tovanel-virtual";
    sim::set_file(path, "virtual\n");
    EXPECT_EQ(slurp(path), "virtual\n") << "the program's own fopen, as the board's code reads its files";
    errno = 0;
    EXPECT_LT(open(path, O_RDONLY), 0);
    EXPECT_EQ(errno, ENOENT);
}

// A redirect reads as the kernel's small files read: a file that is not a
// regular one of at most SmallFileLimit bytes is missing, and a FIFO
// without a writer is refused at once, not waited on. The alarm ends the
// test if the open of the FIFO blocks.
TEST_F(Files, RedirectTakesSmallRegularFilesOnly)
{
    const test::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
    auto write = [&dir](const std::string& name, size_t size) { return dir.write(name, std::string(size, '7')); };
    const struct {
        std::string host;
        std::optional<size_t> served; // bytes, nullopt: missing
        int error;
    } cases[] = {
        {write("limit", sim::SmallFileLimit), sim::SmallFileLimit, 0},
        {write("over", sim::SmallFileLimit + 1), std::nullopt, EFBIG},
        {write("empty", 0), 0, 0},
        {dir / "fifo", std::nullopt, EINVAL},
        {dir / "folder", std::nullopt, EISDIR},
        {"/dev/zero", std::nullopt, EINVAL},
    };
    for (const auto& c : cases) {
        sim::redirect_file(sim::ThermalPath, c.host);
        alarm(10);
        errno = 0;
        const std::optional<std::string> text = slurp(sim::ThermalPath);
        const int error = errno;
        alarm(0);
        EXPECT_EQ(text ? std::optional(text->size()) : std::nullopt, c.served) << c.host;
        if (!c.served) {
            EXPECT_EQ(error, c.error) << c.host;
        }
    }
    std::string text, error;
    EXPECT_FALSE(sim::read_host_file(dir / "fifo", 100, text, error));
    EXPECT_EQ(error, "is a FIFO, not a file");
    EXPECT_FALSE(sim::read_host_file(dir / "limit", 100, text, error));
    EXPECT_EQ(error, "is larger than 100 bytes");
    EXPECT_EQ(text, "");
}

} // namespace
