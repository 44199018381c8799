// Board revision from the "Revision" line of /proc/cpuinfo.
#include "board/board.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t NewStyleCode = 0x00800000; // bit 23: a coded board type
constexpr uint32_t OldStyleBoard = 0x007FFFFF; // bits 24 up: warranty and over-voltage flags

// Codes 0002 and 0003 are the first boards; every later board counts as
// revision 2. An over-volted first board reports 1000002 or 1000003: its
// flag bits say nothing about the wiring of the header.
int RevisionOfCode(uint32_t code)
{
    if (code & NewStyleCode)
        return 2;
    return (code & OldStyleBoard) > 3 ? 2 : 1;
}

} // namespace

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
            revision = RevisionOfCode(value);
            break;
        }
    }
    std::fclose(file);
    return revision;
}
