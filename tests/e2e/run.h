// Running a built program and collecting what it printed.
#pragma once

#include <string>

namespace test {

struct Run {
    std::string out; // standard output, byte for byte
    std::string err; // standard error
    int status = -1; // exit status, -1 when it did not exit normally
};

// Runs the program with the arguments (already quoted for the shell).
Run run(const std::string& program, const std::string& arguments = "");

} // namespace test
