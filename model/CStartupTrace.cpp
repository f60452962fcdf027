#include "model/CStartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
using Clock = std::chrono::steady_clock;
} // namespace

bool CStartupTrace::enabled()
{
    static const bool on = std::getenv("ORVEX_STARTUP_TRACE") != nullptr;
    return on;
}

void CStartupTrace::mark(const char* step)
{
    if (!enabled())
        return;
    static const Clock::time_point first = Clock::now();
    static Clock::time_point previous = first;
    const Clock::time_point t = Clock::now();
    std::fprintf(stderr, "startup %8.1f ms (+%7.1f ms) %s\n",
                 std::chrono::duration<double, std::milli>(t - first).count(),
                 std::chrono::duration<double, std::milli>(t - previous).count(), step);
    previous = t;
}
