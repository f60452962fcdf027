// The allocator settings the program takes on a software rasteriser: blocks
// below 32 MB come from the heap (a frame's blocks of some megabytes are
// not mapped and faulted in afresh), freed memory stays until
// releaseFreeMemory gives it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <malloc.h>

#include "model/AllocatorThresholds.h"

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
    // Freed blocks stay in the heap for the next frame; released, the heap
    // gives its free pages back (its size stays, the pages go).
    EXPECT_GE(mallinfo2().fordblks, sizes[2]);
    releaseFreeMemory();
    // A block above 32 MB is mapped on its own, as before.
    void* big = std::malloc(40u << 20);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(big);
}
