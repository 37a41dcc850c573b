#include "platform/largearray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace kivrel::largememory {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) * 1024 * 1024;
// From this length on a block is laid out for huge pages: below it, one would be mostly unused.
constexpr std::size_t kHugeFrom = std::size_t(1) * 1024 * 1024;

std::atomic<std::size_t> g_mapped{0};

// Blocks given back are kept, their pages in place, for the next arrays to be filled: a fresh
// block costs a page fault for each page it is filled through (each 4 KiB where the system gives
// no huge pages, hundreds of times the cost of filling memory already in place), and the program
// fills arrays of the same few sizes again and again (a catalogue's bytes, then its sort keys and
// its folded text; the same at every listing). At most kKeptBlocks blocks and kKeptBytes in all
// are kept; the oldest go first.
constexpr std::size_t kKeptBytes = std::size_t(8) * 1024 * 1024;
constexpr std::size_t kKeptBlocks = 4;
struct Kept {
    void *block = nullptr;
    std::size_t length = 0;
};
std::mutex g_keptLock;
std::array<Kept, kKeptBlocks> g_kept; // the oldest first; empty places at the end
std::size_t g_keptCount = 0;
std::size_t g_keptBytes = 0;

// A kept block of at least length bytes and at most twice that (a larger one would be mostly
// idle), taken out of the kept ones; {nullptr, 0} when there is none.
std::pair<void *, std::size_t> takeKept(std::size_t length)
{
    const std::lock_guard lock(g_keptLock);
    std::size_t best = g_keptCount;
    for (std::size_t i = 0; i < g_keptCount; ++i) {
        const std::size_t kept = g_kept[i].length;
        if (kept >= length && kept / 2 <= length && (best == g_keptCount || kept < g_kept[best].length))
            best = i;
    }
    if (best == g_keptCount)
        return {nullptr, 0};
    const Kept taken = g_kept[best];
    std::move(g_kept.begin() + std::ptrdiff_t(best) + 1, g_kept.begin() + std::ptrdiff_t(g_keptCount),
              g_kept.begin() + std::ptrdiff_t(best));
    g_kept[--g_keptCount] = Kept();
    g_keptBytes -= taken.length;
    return {taken.block, taken.length};
}

// Keeps a block given back, giving older ones back to the system to make room; false when the
// block itself is too large to keep.
bool keep(void *block, std::size_t length) noexcept
{
    if (length > kKeptBytes)
        return false;
    std::array<Kept, kKeptBlocks> gone{};
    std::size_t goneCount = 0;
    {
        const std::lock_guard lock(g_keptLock);
        while (g_keptCount == kKeptBlocks || g_keptBytes + length > kKeptBytes) {
            gone[goneCount++] = g_kept[0];
            g_keptBytes -= g_kept[0].length;
            std::move(g_kept.begin() + 1, g_kept.begin() + std::ptrdiff_t(g_keptCount), g_kept.begin());
            g_kept[--g_keptCount] = Kept();
        }
        g_kept[g_keptCount++] = {block, length};
        g_keptBytes += length;
    }
    for (std::size_t i = 0; i < goneCount; ++i) {
        ::munmap(gone[i].block, gone[i].length);
        g_mapped -= gone[i].length;
    }
    return true;
}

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
    const std::size_t huge = roundUp(length, kHugePage);
    if (const auto kept = takeKept(length < kHugeFrom ? length : huge); kept.first)
        return kept;
    if (length < kHugeFrom)
        return {mapAnonymous(length), length};
    // Mapped with room to spare, then cut to a start on a 2 MiB boundary and whole huge pages.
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
    if (keep(block, length))
        return;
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

std::size_t bytesKept() noexcept
{
    const std::lock_guard lock(g_keptLock);
    return g_keptBytes;
}

void releaseKept() noexcept
{
    std::array<Kept, kKeptBlocks> gone{};
    {
        const std::lock_guard lock(g_keptLock);
        gone = g_kept;
        g_kept = {};
        g_keptCount = 0;
        g_keptBytes = 0;
    }
    for (const Kept &k : gone) {
        if (k.block) {
            ::munmap(k.block, k.length);
            g_mapped -= k.length;
        }
    }
}

} // namespace kivrel::largememory
