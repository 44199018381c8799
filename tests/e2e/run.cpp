#include "e2e/run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

Run run(const std::string& program, const std::string& arguments)
{
    char path[] = "/tmp/tovanel-e2e-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    const std::string command = "'" + program + "' " + arguments + " 2>'" + path + "' </dev/null";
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
    std::ifstream err(path);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    std::remove(path);
    return result;
}

} // namespace test
