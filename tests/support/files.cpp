/*
 * Gives a test its own folder under /tmp for as long as a TempDir lives, and reads files back.
 */
#include "support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {

TempDir::TempDir()
{
    char name[] = "/tmp/tovanel-test-XXXXXX";
    // mkdtemp fills in the X's in place, hence the writable array.
    path = mkdtemp(name) ? name : "/nonexistent/tovanel-test";
}

TempDir::~TempDir()
{
    // Taking the error code keeps remove_all from throwing filesystem errors out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& text) const
{
    std::ofstream(*this / name, std::ios::binary) << text;
    return *this / name;
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // "a\n\nb\n" gives "a", "" and "b": the last newline adds no empty line.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace test
