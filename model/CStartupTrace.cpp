/*
 * Prints wall-clock and CPU timings of successive steps to standard error. Each traced call of
 * mark compares the steady clock and the calling thread's CPU clock with values that function
 * statics keep from the call before, then stores the new readings. Because every thread has its
 * own CPU clock, the CPU difference means something only between marks made on the same thread.
 */
#include "model/CStartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Milliseconds since the process was started (the kernel's start time, in
// clock ticks since boot), or -1 when it cannot be read.
double millisecondsSinceProcessStart()
{
    std::ifstream in("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name in parentheses may itself hold spaces or a ')', so the fields are counted
    // from the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // The start time is the 22nd field; the state after ")" is the 3rd.
    for (int i = 3; i <= 22 && fields >> field; ++i)
    {
    }
    timespec now{};
    if (fields.fail() || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    // Ticks divided by ticks per second give seconds since boot: 250000 ticks at 100 per second
    // are 2500 s. CLOCK_BOOTTIME also counts from boot, so the two can be subtracted.
    const double started = std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return 1000.0 * (static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec) - started);
}

// CPU time of the calling thread in milliseconds.
double threadCpuMilliseconds()
{
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0.0;
    return 1000.0 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}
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
    // The initialiser runs once, on the first traced call, so the process's age is printed ahead
    // of the first step line.
    static const Clock::time_point first = [] {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::fprintf(stderr, "startup: first mark %.0f ms after the process started (cpu %.0f ms)\n",
                     millisecondsSinceProcessStart(),
                     1000.0 * static_cast<double>(cpu.tv_sec) + 1e-6 * static_cast<double>(cpu.tv_nsec));
        return Clock::now();
    }();
    static Clock::time_point previous = first;
    static double previousCpu = threadCpuMilliseconds();
    const Clock::time_point t = Clock::now();
    const double cpu = threadCpuMilliseconds();
    std::fprintf(stderr, "startup %8.1f ms (+%7.1f ms, cpu %6.1f ms) %s\n",
                 std::chrono::duration<double, std::milli>(t - first).count(),
                 std::chrono::duration<double, std::milli>(t - previous).count(), cpu - previousCpu, step);
    previous = t;
    previousCpu = cpu;
}
