/*
 * Grants pieces against a remembered budget reading and takes a new one when that runs short.
 */
#include "model/MemoryAllowance.h"

#include "model/MemoryBudget.h"

MemoryAllowance::MemoryAllowance()
{
    look();
}

void MemoryAllowance::look()
{
    m_looked = MemoryBudget::available();
    m_granted = 0;
}

bool MemoryAllowance::take(std::uint64_t bytes)
{
    // After 100 looked at and 25 granted, the next piece looks again first.
    if (bytes > left() || m_granted >= m_looked / 4)
        look();
    if (bytes > left())
        return false;
    m_granted += bytes;
    return true;
}

std::uint64_t MemoryAllowance::left() const
{
    return m_looked > m_granted ? m_looked - m_granted : 0;
}
