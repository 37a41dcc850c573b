#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kivrel {

// Memory for the few arrays of megabytes the program fills at once and reads through whole (a
// catalogue's bytes, its text, its sort keys). Each block is mapped on its own; a block of a MiB or
// more is aligned to 2 MiB and offered to the system's transparent huge pages, so that filling and
// reading it costs a page fault per 2 MiB instead of one per 4 KiB. Where the system keeps no huge
// pages the block is ordinary memory. A block given back is kept for the next array of about its
// size (a few, up to 8 MiB in all), so that filling an array again, huge pages or not, costs no
// page fault. Throws std::bad_alloc when no memory is to be had.
namespace largememory {
// A block of at least bytes (bytes > 0), and the length actually mapped. A kept block holds
// whatever it held before.
std::pair<void *, std::size_t> map(std::size_t bytes);
// Gives a block back: kept for reuse, or returned to the system.
void unmap(void *block, std::size_t length) noexcept;
// Gives back the whole pages of a block past its first used bytes; returns the length kept.
std::size_t trim(void *block, std::size_t length, std::size_t used) noexcept;
// The bytes of all blocks mapped now, kept ones included (for measuring what the program holds:
// the heap's own figures leave these out).
std::size_t bytesMapped() noexcept;
// The bytes of the blocks kept for reuse, and giving them all back to the system.
std::size_t bytesKept() noexcept;
void releaseKept() noexcept;
} // namespace largememory

// A growing array of plain values in such memory: the few operations the program needs of a
// vector. Elements past size() are uninitialised.
template <typename T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    ~LargeArray() { release(); }
    LargeArray(const LargeArray &other) { *this = other; }
    LargeArray &operator=(const LargeArray &other)
    {
        if (this != &other) {
            clear();
            reserve(other.m_size);
            if (other.m_size > 0)
                std::memcpy(m_data, other.m_data, other.m_size * sizeof(T));
            m_size = other.m_size;
        }
        return *this;
    }
    LargeArray(LargeArray &&other) noexcept { swap(other); }
    LargeArray &operator=(LargeArray &&other) noexcept
    {
        LargeArray gone(std::move(other));
        swap(gone);
        return *this;
    }
    void swap(LargeArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mapped, other.m_mapped);
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    T *begin() { return m_data; }
    T *end() { return m_data + m_size; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }

    // Room for count elements in all, without moving them again until then.
    void reserve(std::size_t count)
    {
        if (count <= m_capacity)
            return;
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        const auto [block, length] = largememory::map(count * sizeof(T));
        const std::size_t size = m_size;
        if (size > 0)
            std::memcpy(block, m_data, size * sizeof(T));
        release();
        m_data = static_cast<T *>(block);
        m_size = size;
        m_mapped = length;
        m_capacity = length / sizeof(T);
    }
    // count elements; new ones are uninitialised.
    void resizeUninitialised(std::size_t count)
    {
        grow(count);
        m_size = count;
    }
    void push_back(const T &value)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    void append(const T *values, std::size_t count)
    {
        grow(m_size + count);
        if (count > 0)
            std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    void clear() { m_size = 0; }
    // Gives the whole pages past the elements back to the system, without moving them; an element
    // added later moves the array to a larger block.
    void squeeze()
    {
        if (m_size == 0) {
            release();
            return;
        }
        m_mapped = largememory::trim(m_data, m_mapped, m_size * sizeof(T));
        m_capacity = std::min(m_capacity, m_mapped / sizeof(T));
    }

private:
    void grow(std::size_t count)
    {
        if (count > m_capacity)
            reserve(std::max(count, m_capacity + m_capacity / 2));
    }
    void release() noexcept
    {
        if (m_data)
            largememory::unmap(m_data, m_mapped);
        m_data = nullptr;
        m_size = m_capacity = m_mapped = 0;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_mapped = 0; // bytes
};

} // namespace kivrel
