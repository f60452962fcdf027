// The allocator settings the program takes on a software rasteriser: blocks
// below 32 MB come from the heap (a frame's blocks of some megabytes are
// not mapped and faulted in afresh), freed memory stays until
// releaseFreeMemory gives it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <malloc.h>

#include "model/AllocatorThresholds.h"

namespace
{
// Pages of this process in memory now.
long residentPages()
{
    long size = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident;
}
} // namespace

TEST(Allocator, BlocksBelow32MBComeFromTheHeapAndStayUntilReleased)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer brings an allocator of its own";
#endif
    fixAllocatorThresholds();
    const size_t mappedBefore = mallinfo2().hblks;
    const size_t sizes[] = {5u << 20, 16u << 20, 30u << 20};
    for (size_t size : sizes)
    {
        SCOPED_TRACE(size);
        void* block = std::malloc(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, size);
        EXPECT_EQ(mallinfo2().hblks, mappedBefore) << "a block of this size was mapped on its own";
        std::free(block);
    }
    // Freed blocks stay in the heap, pages and all, for the next frame;
    // released, the heap gives its free pages back.
    EXPECT_GE(mallinfo2().fordblks, sizes[2]);
    const long kept = residentPages();
    releaseFreeMemory();
    EXPECT_LT(residentPages(), kept - static_cast<long>((20u << 20) / sysconf(_SC_PAGESIZE)));
    // A block above 32 MB is mapped on its own, as before.
    void* big = std::malloc(40u << 20);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(big);
}
