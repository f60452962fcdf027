#pragma once
// Large blocks that are filled at once (a file buffer, a triangle list) are
// backed by huge pages where the system offers them on request: one page
// fault per 2 MB instead of per 4 kB, which is most of the cost of touching
// hundreds of megabytes for the first time.

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

inline void adviseHugePages(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const std::uintptr_t huge = std::uintptr_t(2) << 20;
    if (bytes < 2 * huge)
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
