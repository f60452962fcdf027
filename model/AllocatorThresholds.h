#pragma once

// The C library allocator's thresholds as the program fixes them where a
// software rasteriser draws in this process (COGLPlatform::fitAllocatorToRenderer):
// blocks below 32 MB (glibc's largest setting) stay in the heap, and free
// memory is not given back to the system in the middle of drawing: only
// releaseFreeMemory gives it back. Benchmarks that run
// without a GL context call it too, so that they time what the program runs.
// Without glibc it does nothing.
void fixAllocatorThresholds();
// Once fixAllocatorThresholds has taken effect: gives the free memory of
// the heap back to the system. Called after the work that frees much at
// once (an import, removed objects released, an emptied scene); does
// nothing otherwise.
void releaseFreeMemory();
