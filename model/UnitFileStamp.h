#pragma once
// A borehole's or section's units file as the program last read or wrote
// it: a save that finds the file otherwise (another program changed it)
// asks before it overwrites it, and keeps it rather than remove it.
#include <cstdint>

struct UnitFileStamp
{
    bool known = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};
