/*
 * Moves whole 32-bit words between binary files and vectors, copying their bytes unconverted, so
 * the files have to be in the host's byte order. A failure returns false with the path and a
 * reason in error.
 */
#include "tools/gpio-replay/log.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace replay {
namespace {

// A record's first word has the kind in its top 8 bits and the offset in the lower 24: 0x03010008
// is kind 3, Level, at offset 0x10008.
constexpr uint32_t KindShift = 24;
constexpr uint32_t OffsetMask = (1u << KindShift) - 1;
// Has to name the last enumerator of Kind, or records of a newer kind are refused.
constexpr uint32_t LastKind = static_cast<uint32_t>(Kind::Level);

} // namespace

bool read_log(const std::string& path, std::vector<Record>& records, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    uint64_t count = 0;
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count)) {
        error = path + ": " + (errno ? std::strerror(errno) : "no count of records");
        return false;
    }
    std::vector<uint32_t> words(2 * count);
    // Bytes after the counted records are not looked at.
    if (!in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(words.size() * 4))) {
        error = path + ": fewer records than its count, " + std::to_string(count);
        return false;
    }
    // A short file leaves the caller's records as they were; an unknown kind leaves those read
    // before it.
    records.clear();
    records.reserve(count);
    for (size_t i = 0; i < words.size(); i += 2) {
        const uint32_t kind = words[i] >> KindShift;
        if (kind > LastKind) {
            error = path + ": record " + std::to_string(i / 2) + " of no known kind";
            return false;
        }
        records.push_back({static_cast<Kind>(kind), words[i] & OffsetMask, words[i + 1]});
    }
    return true;
}

bool read_block(const std::string& path, std::vector<uint32_t>& words, std::string& error)
{
    // Opened at the end, so that tellg() gives the size; hence the seek back before reading. An
    // empty file succeeds with no words.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamsize size = in ? static_cast<std::streamsize>(in.tellg()) : -1;
    if (size < 0 || size % 4) {
        error = path + ": " + (size < 0 ? std::strerror(errno) : "not a whole number of words");
        return false;
    }
    words.assign(static_cast<size_t>(size / 4), 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(words.data()), size)) {
        error = path + ": cannot read it";
        return false;
    }
    return true;
}

bool write_block(const std::string& path, const std::vector<uint32_t>& words, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
    // Flushed here so that a failed open or a full disk is reported, not lost when the stream
    // closes.
    if (!out.flush()) {
        error = path + ": cannot write it";
        return false;
    }
    return true;
}

} // namespace replay
