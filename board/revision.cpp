// Board revision from the "Revision" line of /proc/cpuinfo.
#include "board/board.h"

#include <cstdio>
#include <cstring>

int GetRaspberryHwRevision()
{
    FILE* file = std::fopen("/proc/cpuinfo", "r");
    if (!file)
        return 0;

    // A line longer than the buffer arrives in pieces; each piece is parsed
    // as a line of its own.
    char line[32];
    char word[32];
    unsigned int value;
    int revision = 0;
    while (std::fgets(line, sizeof line, file)) {
        if (std::sscanf(line, "%31s : %x", word, &value) == 2 && std::strcmp(word, "Revision") == 0) {
            // Revision codes 0002 and 0003 are the first boards; everything
            // later counts as revision 2.
            revision = static_cast<int32_t>(value) > 3 ? 2 : 1;
            break;
        }
    }
    std::fclose(file);
    return revision;
}
