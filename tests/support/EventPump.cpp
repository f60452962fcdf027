/*
 * Runs the wx event loop by hand from test code, so that a condition which depends on queued
 * events can come true while the caller waits.
 */
#include "EventPump.h"

#include <chrono>
#include <thread>
#include <wx/app.h>
#include <wx/utils.h>

void pumpPending()
{
    for (int i = 0; i < 5 && wxTheApp; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

bool pumpUntil(const std::function<bool()>& cond, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true)
    {
        pumpPending();
        // Tested before the deadline, so a timeout of 0 still gives cond() one try.
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
