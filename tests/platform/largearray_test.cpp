#include "platform/largearray.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <numeric>
#include <vector>

using namespace kivrel;

namespace {

constexpr std::size_t kMiB = std::size_t(1024) * 1024;

// Whether the page at address is mapped in this process.
bool isMapped(const void *address)
{
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    auto *start = reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(address) / page * page);
    unsigned char resident = 0;
    return ::mincore(start, page, &resident) == 0 || errno != ENOMEM;
}

} // namespace

TEST(LargeArray, GrowingKeepsEveryElementAcrossPageAndBlockSizes)
{
    // Element counts that cross a 4 KiB page, the 1 MiB from which blocks are laid out for huge
    // pages, and a few huge pages, each reached by single steps and by runs.
    struct Case {
        const char *name;
        std::size_t reserveFirst;
        std::size_t run; // elements added at a time (1: push_back)
        std::size_t total;
    };
    const Case cases[] = {
        {"one at a time past a page", 0, 1, 5000},
        {"one at a time past 1 MiB", 0, 1, 300'000},
        {"runs past 1 MiB", 0, 777, 600'000},
        {"reserved too little", 1000, 1, 700'000},
        {"reserved enough", 1'500'000, 4096, 1'500'000},
    };
    for (const Case &c : cases) {
        LargeArray<std::uint32_t> array;
        std::vector<std::uint32_t> expected;
        array.reserve(c.reserveFirst);
        std::vector<std::uint32_t> run(c.run);
        while (expected.size() < c.total) {
            std::iota(run.begin(), run.end(), std::uint32_t(expected.size()));
            if (c.run == 1)
                array.push_back(run[0]);
            else
                array.append(run.data(), run.size());
            expected.insert(expected.end(), run.begin(), run.end());
        }
        ASSERT_EQ(array.size(), expected.size()) << c.name;
        EXPECT_TRUE(std::equal(array.begin(), array.end(), expected.begin())) << c.name;
    }
}

TEST(LargeArray, CopiesAreIndependentAndMovesLeaveNothingBehind)
{
    LargeArray<char16_t> original;
    for (int i = 0; i < 100'000; ++i)
        original.push_back(char16_t(u'a' + i % 26));
    LargeArray<char16_t> copy = original;
    copy[0] = u'Z';
    copy.push_back(u'!');
    EXPECT_EQ(original[0], u'a');
    EXPECT_EQ(original.size(), 100'000u);
    EXPECT_EQ(copy.size(), 100'001u);
    EXPECT_EQ(copy[99'999], original[99'999]);

    LargeArray<char16_t> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 100'001u);
    EXPECT_EQ(moved[0], u'Z');
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from array is empty
    copy = original;           // and can be given a value again
    EXPECT_EQ(copy.size(), original.size());

    copy = LargeArray<char16_t>();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.data(), nullptr);
}

TEST(LargeArray, ALargeBlockStartsOnAHugePageAndSqueezingGivesTheRestBack)
{
    LargeArray<char> bytes;
    bytes.reserve(5 * kMiB);
    ASSERT_GE(bytes.capacity(), 5 * kMiB);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.data()) % (2 * kMiB), 0u);
    const std::vector<char> text(3 * kMiB + 100, 'x');
    bytes.append(text.data(), text.size());
    const char *start = bytes.data();
    const std::size_t reserved = bytes.capacity();
    EXPECT_TRUE(isMapped(start + reserved - 1));

    bytes.squeeze();
    EXPECT_EQ(bytes.data(), start); // squeezing moves nothing
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_LT(bytes.capacity(), reserved);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 'x'; }));
    EXPECT_FALSE(isMapped(start + reserved - 1));
    EXPECT_FALSE(isMapped(start + 4 * kMiB));
    // More can still be added: the array moves to a larger block.
    bytes.push_back('y');
    EXPECT_EQ(bytes.size(), text.size() + 1);
    EXPECT_EQ(bytes[text.size()], 'y');
    EXPECT_EQ(bytes[0], 'x');
}

TEST(LargeArray, ABlockGivenBackIsReusedByAnArrayOfAboutItsSizeOnly)
{
    largememory::releaseKept();
    const char *first = nullptr;
    {
        LargeArray<char> bytes;
        bytes.resizeUninitialised(3 * kMiB);
        std::fill(bytes.begin(), bytes.end(), 'k');
        first = bytes.data();
    }
    EXPECT_EQ(largememory::bytesKept(), 4 * kMiB); // whole huge pages
    {
        // Far smaller: a block of its own; the kept one stays kept.
        LargeArray<char> small;
        small.resizeUninitialised(100'000);
        EXPECT_NE(small.data(), first);
        EXPECT_EQ(largememory::bytesKept(), 4 * kMiB);
    }
    largememory::releaseKept(); // the small one was kept too
    {
        LargeArray<char> bytes;
        bytes.resizeUninitialised(3 * kMiB);
        std::fill(bytes.begin(), bytes.end(), 'k');
        first = bytes.data();
    }
    {
        // About its size: the same block, its pages still in place and holding what they held.
        LargeArray<std::uint32_t> keys;
        keys.resizeUninitialised(kMiB / 2);
        EXPECT_EQ(static_cast<const void *>(keys.data()), static_cast<const void *>(first));
        EXPECT_GE(keys.capacity(), 4 * kMiB / sizeof(std::uint32_t));
        EXPECT_EQ(largememory::bytesKept(), 0u);
        keys.push_back(7); // grows within the block
        EXPECT_EQ(static_cast<const void *>(keys.data()), static_cast<const void *>(first));
    }
    const std::size_t mapped = largememory::bytesMapped();
    largememory::releaseKept();
    EXPECT_EQ(largememory::bytesKept(), 0u);
    EXPECT_EQ(largememory::bytesMapped(), mapped - 4 * kMiB);
    EXPECT_FALSE(isMapped(first));
}

TEST(LargeArray, NoMoreThanEightMiBAreKept)
{
    largememory::releaseKept();
    const std::size_t before = largememory::bytesMapped();
    for (const std::size_t mib : {20, 7, 1}) {
        LargeArray<char> bytes;
        bytes.resizeUninitialised(mib * kMiB);
        bytes[0] = 1;
    }
    // 20 MiB is too large to keep; the 8 MiB block of the 7 gives way to the newer 2 MiB one.
    EXPECT_EQ(largememory::bytesKept(), 2 * kMiB);
    EXPECT_EQ(largememory::bytesMapped(), before + 2 * kMiB);
    largememory::releaseKept();
    EXPECT_EQ(largememory::bytesMapped(), before);
}
