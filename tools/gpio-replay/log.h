// The log that tests/pi/stores.c writes of a program's accesses to its
// GPIO block: a 64-bit count, then records of two 32-bit words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

enum class Kind : uint8_t { Store = 0, Load = 1, Sleep = 2, Level = 3 };

struct Record {
    Kind kind;
    uint32_t offset; // in the block (0 for a sleep)
    uint32_t word;   // the word there after the store or press, or read; for
                     // a sleep the guest instructions since the sleep before
};

// The records of the log at path; false with a reason in error.
bool read_log(const std::string& path, std::vector<Record>& records, std::string& error);
// The words of a block file.
bool read_block(const std::string& path, std::vector<uint32_t>& words, std::string& error);
bool write_block(const std::string& path, const std::vector<uint32_t>& words, std::string& error);

} // namespace replay
