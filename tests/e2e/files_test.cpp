// The virtual files of a twin, through every way of opening a file: each
// API of tovanel-files reads the same bytes, the virtual board's for its
// files and the host's for every other path.
#include "e2e/run.h"
#include "sim/sim.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <map>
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
    const std::string host = dir.write("host.txt", "the host's own\nfile\n");
    dir.write("load.txt", load);
    const struct {
        const char* what;
        std::string options, path, expected;
    } cases[] = {
        {"cpuinfo", "--revision 1", sim::CpuinfoPath, Escaped(sim::cpuinfo_of_revision(1))},
        {"thermal zone", "--temp 48312", sim::ThermalPath, "48312\\n"},
        {"missing thermal zone", "--temp none", sim::ThermalPath, "error No such file or directory"},
        {"--file", "--file /proc/loadavg=" + dir / "load.txt", sim::LoadavgPath, Escaped(load)},
        {"--file of a path of the host", "--file " + host + "=" + dir / "load.txt", host, Escaped(load)},
        {"host file", "", host, "the host's own\\nfile\\n"},
    };
    for (const auto& c : cases) {
        const test::Run r = test::run(TOVANEL_FILES_BIN, c.options + " --ticks 1 -- " + c.path);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        const auto reads = Reads(r.out, c.path);
        EXPECT_GE(reads.size(), 7u) << c.what << ": every API read\n" << r.out;
        for (const auto& [api, bytes] : reads)
            EXPECT_EQ(bytes, c.expected) << c.what << " by " << api;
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
