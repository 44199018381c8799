/*
 * Runs a program through the shell with empty standard input, reading its output from a pipe and
 * its errors from a temporary file, so that neither stream can hold up the other.
 */
#include "e2e/run.h"
#include "support/files.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

Run run(const std::string& program, const std::string& arguments)
{
    const TempDir dir;
    const std::string err = dir / "stderr";
    const std::string command = "'" + program + "' " + arguments + " 2>'" + err + "' </dev/null";
    Run result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    // pclose has waited for the command, so the file is complete.
    result.err = read_file(err);
    return result;
}

} // namespace test
