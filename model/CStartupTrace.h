#pragma once
// Timestamps of the start-up steps, printed to standard error when the
// environment variable ORVEX_STARTUP_TRACE is set (to anything). Each line
// gives the milliseconds since the first mark and since the previous one, so
// a slow step shows without a profiler, and the CPU time the thread spent in
// the step: on a busy machine wall times swing with the load, CPU times much
// less. Costs one getenv when unset.
class CStartupTrace
{
public:
    // Prints "startup <total> ms (+<delta> ms, cpu <cpu> ms) <step>" when
    // tracing is on.
    static void mark(const char* step);
    // Whether ORVEX_STARTUP_TRACE is set.
    static bool enabled();
};
