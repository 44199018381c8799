// Files for the tests: a temporary folder of a test's own, and text read
// back as a whole or as lines.
#pragma once

#include <string>
#include <vector>

namespace test {

// Made at construction, removed with all it holds at destruction.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // Writes text into the folder's file name; its path.
    std::string write(const std::string& name, const std::string& text) const;
};

std::string read_file(const std::string& path);
std::vector<std::string> lines(const std::string& text);

} // namespace test
