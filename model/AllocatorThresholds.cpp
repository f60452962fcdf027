#include "model/AllocatorThresholds.h"

// Any C library header defines __GLIBC__ for glibc; without one the
// settings below would be left out silently.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
bool g_fixed = false;
}

void fixAllocatorThresholds()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // The largest value mallopt takes: freed memory stays until
    // releaseFreeMemory.
    mallopt(M_TRIM_THRESHOLD, 0x7fffffff);
    g_fixed = true;
#endif
}

void releaseFreeMemory()
{
#if defined(__GLIBC__)
    if (g_fixed)
        malloc_trim(0);
#endif
}
