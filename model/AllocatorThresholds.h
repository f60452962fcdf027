#pragma once

// The C library allocator's thresholds as the program fixes them where a
// software rasteriser draws in this process (COGLPlatform::fitAllocatorToRenderer):
// blocks below 32 MB (glibc's largest setting) stay in the heap, and free
// memory goes back to the system once 128 MB of it lie at the heap's top. Benchmarks that run
// without a GL context call it too, so that they time what the program runs.
// Without glibc it does nothing.
void fixAllocatorThresholds();
