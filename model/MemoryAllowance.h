#pragma once
// A share of the memory budget (MemoryBudget.h) spent piece by piece by work
// that holds many files or builds many objects, an open of a project among
// them: a piece is granted only while it fits in what was available at the
// last look, less what was granted since. The budget is looked at again when
// a piece does not fit (memory freed meanwhile counts) and whenever the
// pieces granted since the last look reach a quarter of what was then
// available, so that estimates never run far from the machine's own figure,
// while a look (a few reads of /proc) is not paid for every piece.
#include <cstdint>

class MemoryAllowance
{
public:
    MemoryAllowance();

    // Whether bytes more fit; when they do, they count as taken.
    bool take(std::uint64_t bytes);
    // What was available at the last look, less what was granted since (for
    // messages).
    std::uint64_t left() const;

private:
    void look();

    std::uint64_t m_looked = 0;
    std::uint64_t m_granted = 0;
};
