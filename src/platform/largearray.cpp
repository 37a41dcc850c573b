#include "platform/largearray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace kivrel::largememory {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) * 1024 * 1024;
// From this length on a block is laid out for huge pages: below it, one would be mostly unused.
constexpr std::size_t kHugeFrom = std::size_t(1) * 1024 * 1024;

std::atomic<std::size_t> g_mapped{0};

std::size_t pageSize()
{
    static const std::size_t size = [] {
        const long bytes = ::sysconf(_SC_PAGESIZE);
        return bytes > 0 ? std::size_t(bytes) : std::size_t(4096);
    }();
    return size;
}

std::size_t roundUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

void *mapAnonymous(std::size_t length)
{
    void *block = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    g_mapped += length;
    return block;
}

} // namespace

std::pair<void *, std::size_t> map(std::size_t bytes)
{
    if (bytes > std::size_t(-1) - 2 * kHugePage)
        throw std::bad_alloc();
    const std::size_t length = roundUp(std::max<std::size_t>(bytes, 1), pageSize());
    if (length < kHugeFrom)
        return {mapAnonymous(length), length};
    // Mapped with room to spare, then cut to a start on a 2 MiB boundary and whole huge pages.
    const std::size_t huge = roundUp(length, kHugePage);
    auto *spare = static_cast<char *>(mapAnonymous(huge + kHugePage));
    const auto address = reinterpret_cast<std::uintptr_t>(spare);
    auto *block = spare + (roundUp(address, kHugePage) - address);
    if (block > spare)
        ::munmap(spare, std::size_t(block - spare));
    const std::size_t after = std::size_t(spare + huge + kHugePage - (block + huge));
    if (after > 0)
        ::munmap(block + huge, after);
    g_mapped -= kHugePage;
    // Advice only: where the system keeps no huge pages, the block is ordinary memory.
    ::madvise(block, huge, MADV_HUGEPAGE);
    return {block, huge};
}

void unmap(void *block, std::size_t length) noexcept
{
    ::munmap(block, length);
    g_mapped -= length;
}

std::size_t trim(void *block, std::size_t length, std::size_t used) noexcept
{
    const std::size_t keep = roundUp(std::max<std::size_t>(used, 1), pageSize());
    if (keep >= length)
        return length;
    ::munmap(static_cast<char *>(block) + keep, length - keep);
    g_mapped -= length - keep;
    return keep;
}

std::size_t bytesMapped() noexcept
{
    return g_mapped.load();
}

} // namespace kivrel::largememory
