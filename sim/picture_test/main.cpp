// tovanel-picture-test, the command of the kit's picture tests
// (tovanel_add_picture_test): runs a twin in a folder of the build tree,
// then compares every PNG it drew there, and its standard output when
// asked, with the references of the same names.
//
//   tovanel-picture-test NAME REFERENCES PICTURES [--stdout FILE] -- TWIN ARGUMENT...
//
// A picture that differs leaves NAME.diff.png beside it; a missing
// reference is named with the command that makes it. With TOVANEL_RENEW=1
// in the environment the references are rewritten from the run instead,
// each rewritten one named.
#include "sim/picture_test/compare.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace sim::picture_test;

namespace {

std::string Name = "tovanel-picture-test";

struct Test {
    fs::path references, pictures;
    std::string output; // the standard output's reference, relative; empty: not compared
    std::vector<char*> twin;
    bool renew = false;
};

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: tovanel-picture-test NAME REFERENCES PICTURES [--stdout FILE] -- TWIN ARGUMENT...\n");
    std::exit(2);
}

void Say(const std::string& line)
{
    std::printf("%s: %s\n", Name.c_str(), line.c_str());
}

std::string Quoted(const fs::path& path)
{
    std::string out = "'";
    for (const char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the twin in the pictures' folder, its standard output into stdout_path.
bool RunTwin(const Test& t, const fs::path& stdout_path)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        Say(std::string("cannot start the twin: ") + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        const int out = ::open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || chdir(t.pictures.c_str()) != 0) {
            std::fprintf(stderr, "%s: %s: %s\n", Name.c_str(), stdout_path.c_str(), std::strerror(errno));
            _exit(127);
        }
        execv(t.twin[0], t.twin.data());
        std::fprintf(stderr, "%s: cannot run %s: %s\n", Name.c_str(), t.twin[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    Say(WIFSIGNALED(status) ? "the twin ended by signal " + std::to_string(WTERMSIG(status))
                            : "the twin ended with status " + std::to_string(WEXITSTATUS(status)));
    return false;
}

// The PNGs the run drew, by their names in the pictures' folder.
std::vector<fs::path> Drawn(const fs::path& pictures)
{
    std::vector<fs::path> drawn;
    for (const auto& entry : fs::recursive_directory_iterator(pictures))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            drawn.push_back(fs::relative(entry.path(), pictures));
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

std::string Text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The reference made from what was drawn.
bool Renew(const fs::path& drawn, const fs::path& reference)
{
    std::error_code error;
    fs::create_directories(reference.parent_path(), error);
    if (!fs::copy_file(drawn, reference, fs::copy_options::overwrite_existing, error)) {
        Say("cannot write " + reference.string() + ": " + error.message());
        return false;
    }
    Say("rewrote " + reference.string());
    return true;
}

// A reference that is not there: the test fails and says how to make it.
bool Missing(const fs::path& drawn, const fs::path& reference)
{
    Say("no reference " + reference.string() + "; make it from this run: cp " + Quoted(drawn) + " "
        + Quoted(reference));
    return false;
}

bool CheckPicture(const Test& t, const fs::path& name)
{
    const fs::path drawn = t.pictures / name, reference = t.references / name;
    const bool there = fs::exists(reference);
    if (!there && !t.renew)
        return Missing(drawn, reference);
    Picture ours, theirs;
    std::string error;
    if (!read_png(drawn, ours, error)) {
        Say("cannot read " + drawn.string() + ": " + error);
        return false;
    }
    if (there && !read_png(reference, theirs, error)) {
        Say("cannot read " + reference.string() + ": " + error);
        return t.renew && Renew(drawn, reference);
    }
    const Difference d = compare(ours, theirs);
    if (there && !d.sizes_differ && d.pixels == 0)
        return true;
    if (t.renew)
        return Renew(drawn, reference);
    if (d.sizes_differ) {
        Say(name.string() + ": drawn " + std::to_string(ours.width) + "x" + std::to_string(ours.height)
            + ", the reference " + std::to_string(theirs.width) + "x" + std::to_string(theirs.height) + "; drawn "
            + drawn.string() + ", reference " + reference.string());
        return false;
    }
    fs::path diff = drawn;
    diff.replace_extension(".diff.png");
    if (!write_png(diff, difference_picture(ours, theirs), error))
        diff = "(not written: " + error + ")";
    Say(name.string() + ": " + std::to_string(d.pixels) + " of " + std::to_string(uint64_t{ours.width} * ours.height)
        + " pixels differ, within x " + std::to_string(d.left) + ".." + std::to_string(d.right) + ", y "
        + std::to_string(d.top) + ".." + std::to_string(d.bottom) + "; drawn " + drawn.string() + ", diff "
        + diff.string() + ", reference " + reference.string());
    return false;
}

bool CheckOutput(const Test& t)
{
    const fs::path drawn = t.pictures / t.output, reference = t.references / t.output;
    if (!fs::exists(reference))
        return t.renew ? Renew(drawn, reference) : Missing(drawn, reference);
    const std::string ours = Text(drawn), theirs = Text(reference);
    if (ours == theirs)
        return true;
    if (t.renew)
        return Renew(drawn, reference);
    const auto first = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end()).first;
    const auto line = 1 + std::count(ours.begin(), first, '\n');
    Say("standard output differs from line " + std::to_string(line) + " on; drawn " + drawn.string()
        + ", reference " + reference.string());
    return false;
}

Test Parse(int argc, char** argv)
{
    if (argc < 6)
        Usage();
    Name = argv[1];
    Test t;
    t.references = argv[2];
    t.pictures = fs::absolute(argv[3]);
    int i = 4;
    if (std::strcmp(argv[i], "--stdout") == 0 && i + 1 < argc) {
        t.output = argv[i + 1];
        i += 2;
    }
    if (i + 1 >= argc || std::strcmp(argv[i], "--") != 0)
        Usage();
    t.twin.assign(argv + i + 1, argv + argc);
    t.twin.push_back(nullptr);
    const char* renew = std::getenv("TOVANEL_RENEW");
    t.renew = renew && *renew && std::strcmp(renew, "0") != 0;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const Test t = Parse(argc, argv);
    // The folder is the test's own: what an earlier run left goes.
    std::error_code error;
    fs::remove_all(t.pictures, error);
    if (!fs::create_directories(t.pictures, error) && error) {
        Say("cannot make " + t.pictures.string() + ": " + error.message());
        return 1;
    }
    const fs::path output = t.pictures / (t.output.empty() ? fs::path("stdout.txt") : fs::path(t.output));
    fs::create_directories(output.parent_path(), error);
    if (!RunTwin(t, output))
        return 1;
    const std::vector<fs::path> drawn = Drawn(t.pictures);
    if (drawn.empty() && t.output.empty()) {
        Say("the run drew no picture to compare");
        return 1;
    }
    bool passed = true;
    for (const fs::path& name : drawn)
        passed = CheckPicture(t, name) && passed;
    if (!t.output.empty())
        passed = CheckOutput(t) && passed;
    return passed ? 0 : 1;
}
