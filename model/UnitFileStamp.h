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
    // When it was opened the file held other bytes than the project file
    // recorded for it, and the object was built from what the file held: a
    // save asks before it keeps the object so.
    bool unconfirmed = false;
};
