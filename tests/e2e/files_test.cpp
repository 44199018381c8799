// The virtual files of a twin, through every way of opening a file and of
// asking after one: each API of tovanel-files reads the same bytes, and
// sees the same file, the virtual board's for its files and the host's for
// every other path.
#include "e2e/run.h"
#include "sim/sim.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// The program's lines of one path: API -> what it read.
std::map<std::string, std::string> Reads(const std::string& out, const std::string& path)
{
    std::map<std::string, std::string> reads;
    bool in_path = false;
    for (const std::string& line : test::lines(out)) {
        if (line.rfind("== ", 0) == 0)
            in_path = line == "== " + path;
        else if (const size_t colon = line.find(": "); in_path && colon != std::string::npos)
            reads[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return reads;
}

std::string Escaped(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes)
        out += c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
    return out;
}

TEST(TwinFiles, EveryWayOfOpeningAFileReadsTheSameBytes)
{
    const test::TempDir dir;
    const std::string load = "0.42 0.40 0.35 2/201 4242\n";
    const std::string host_bytes = "the host's own\nfile\n";
    const std::string host = dir.write("host.txt", host_bytes);
    dir.write("load.txt", load);
    const std::string missing = "error No such file or directory";
    // What each way of asking after the file says of it: a virtual file is
    // read-only, the host's own file (the test's) writable too.
    const std::string read_only = "readable only", writable = "readable and more";
    // The size stat gives: the kernel's of its pseudo files, none for
    // procfs' and a page for sysfs', the length of any other.
    const struct {
        const char* what;
        std::string options, path;
        std::optional<std::string> bytes; // std::nullopt: missing
        size_t size;                      // what stat says
        std::string access;
    } cases[] = {
        {"cpuinfo", "--revision 1", sim::CpuinfoPath, sim::cpuinfo_of_revision(1), 0, read_only},
        {"thermal zone", "--temp 48312", sim::ThermalPath, "48312\n", 4096, read_only},
        {"missing thermal zone", "--temp none", sim::ThermalPath, std::nullopt, 0, missing},
        {"--file", "--file /proc/loadavg=" + dir / "load.txt", sim::LoadavgPath, load, 0, read_only},
        {"--file of a path of the host", "--file " + host + "=" + dir / "load.txt", host, load, load.size(),
         read_only},
        {"--file of a missing file over the host's", "--file " + host + "=" + dir / "none", host, std::nullopt, 0,
         missing},
        {"host file", "", host, host_bytes, host_bytes.size(), writable},
    };
    for (const auto& c : cases) {
        const test::Run r = test::run(TOVANEL_FILES_BIN, c.options + " --ticks 1 -- " + c.path);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        const auto reads = Reads(r.out, c.path);
        EXPECT_GE(reads.size(), 7u) << c.what << ": every API read\n" << r.out;
        for (const auto& [api, bytes] : reads)
            EXPECT_EQ(bytes, c.bytes ? Escaped(*c.bytes) : missing) << c.what << " by " << api;
        const auto stats = Reads(r.out, "stat " + c.path);
        EXPECT_GE(stats.size(), 5u) << c.what << ": every stat\n" << r.out;
        for (const auto& [api, said] : stats)
            EXPECT_EQ(said, c.bytes ? "readable file of " + std::to_string(c.size) + " bytes" : missing)
                << c.what << " by " << api;
        const auto accesses = Reads(r.out, "access " + c.path);
        EXPECT_EQ(accesses.size(), 2u) << c.what << ": every access\n" << r.out;
        for (const auto& [api, said] : accesses)
            EXPECT_EQ(said, c.access) << c.what << " by " << api;
    }
}

TEST(TwinFiles, VirtualFileRedirectedToTheHostsOwnPathReadsTheHosts)
{
    // The redirection's own read is the host's, not the virtual file again.
    const test::TempDir dir;
    const std::string host = dir.write("temp", "51000\n");
    const test::Run r = test::run(TOVANEL_FILES_BIN, "--file " + host + "=" + host + " --ticks 1 -- " + host);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [api, bytes] : Reads(r.out, host))
        EXPECT_EQ(bytes, "51000\\n") << api;
}

} // namespace
