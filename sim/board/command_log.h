// The emulated controller's record of the command bytes it took: counted
// for ever, kept only for a bounded window, so that a board left running
// holds the same memory on its first tick and after months.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace sim {

// The command bytes since power-on, parameters included, numbered from 0.
// The latest Window of them are kept: the demo sends about 24 a tick, so
// that is the last 170 ticks or so, far more than any check looks back.
class CommandLog {
public:
    static constexpr size_t Window = 4096;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = uint8_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const uint8_t*;
        using reference = uint8_t;

        const_iterator() = default;
        const_iterator(const CommandLog* log, size_t index) : log_(log), index_(index) {}
        uint8_t operator*() const { return (*log_)[index_]; }
        uint8_t operator[](difference_type n) const { return (*log_)[index_ + n]; }
        const_iterator& operator++() { ++index_; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++index_; return old; }
        const_iterator& operator--() { --index_; return *this; }
        const_iterator operator--(int) { const_iterator old = *this; --index_; return old; }
        const_iterator& operator+=(difference_type n) { index_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { index_ -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b)
        {
            return static_cast<difference_type>(a.index_ - b.index_);
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        auto operator<=>(const const_iterator& other) const { return index_ <=> other.index_; }

    private:
        const CommandLog* log_ = nullptr;
        size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = uint8_t;

    // Every command byte since power-on, including those no longer kept.
    uint64_t total() const { return count_; }
    // The same count as a size_t, so that it serves as the end of indices.
    size_t size() const { return static_cast<size_t>(count_); }
    bool empty() const { return count_ == 0; }
    // The number of the oldest byte kept.
    size_t first() const { return count_ > Window ? static_cast<size_t>(count_ - Window) : 0; }
    // Byte number i, from first() to size() - 1. Any other number ends the
    // process with a message: that byte is not known, and a made-up value
    // would let a check pass or fail for nothing.
    uint8_t operator[](size_t i) const
    {
        if (i - first() >= size() - first())
            lost(i);
        return ring_[i % Window];
    }
    // The bytes kept, oldest first.
    const_iterator begin() const { return {this, first()}; }
    const_iterator end() const { return {this, size()}; }

    void push(uint8_t byte) { ring_[static_cast<size_t>(count_++ % Window)] = byte; }

    // True when the bytes kept are these, and no byte was dropped.
    friend bool operator==(const CommandLog& log, const std::vector<uint8_t>& bytes)
    {
        return log.total() == bytes.size() && std::equal(bytes.begin(), bytes.end(), log.begin());
    }

private:
    [[noreturn]] void lost(size_t i) const
    {
        std::fprintf(stderr, "sim: command byte %zu asked for, but only the %zu from number %zu on are kept\n", i,
                     size() - first(), first());
        std::abort();
    }

    std::array<uint8_t, Window> ring_{};
    uint64_t count_ = 0;
};

} // namespace sim
