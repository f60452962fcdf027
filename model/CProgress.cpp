/*
 * Turns the progress of nested tasks into one fraction of the whole work and passes it to a single
 * sink. The tasks form a chain through m_outer, with the innermost one held in a shared state.
 * Each task fixes its range of the whole when it is constructed, so part must be called on the
 * parent before the nested task is created.
 */
#include "model/CProgress.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
struct State
{
    CProgress::Sink sink;
    CProgress::Task* innermost = nullptr;
    std::thread::id owner;
    std::chrono::steady_clock::time_point lastSent;
    std::chrono::milliseconds interval{40};
    double lastFraction = -1.0;
};

State& state()
{
    static State s;
    return s;
}

void send(const std::string& title, double fraction, bool force)
{
    State& s = state();
    if (!s.sink)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - s.lastSent < s.interval)
        return;
    s.lastSent = now;
    // Recorded only when the sink is called, so a report dropped by the interval does not hold
    // back later ones.
    s.lastFraction = fraction;
    s.sink(title, fraction);
}

// A share of the whole work done, under the outermost task's title; never
// backwards (a part may end before its share is used up).
void sendWhole(CProgress::Task* task, double whole, bool force)
{
    State& s = state();
    if (whole < s.lastFraction)
        return;
    send(CProgress::outermostTitle(task), whole, force);
}
} // namespace

const std::string& CProgress::outermostTitle(const Task* task)
{
    while (task->m_outer)
        task = task->m_outer;
    return task->m_title;
}

void CProgress::setSink(Sink sink, int intervalMs)
{
    state().sink = std::move(sink);
    state().interval = std::chrono::milliseconds(std::max(0, intervalMs));
}

CProgress::Task::Task(const std::string& title) : m_title(title)
{
    State& s = state();
    if (s.innermost)
    {
        // Nested: only on the thread that runs the outermost task.
        if (s.owner != std::this_thread::get_id())
            return;
        Task* outer = s.innermost;
        m_outer = outer;
        m_title = outer->m_title;
        // If the outer task covers 0.2 to 0.6 and gave out part(0.5, 1.0), the span is 0.4 and
        // this task covers 0.4 to 0.6.
        const double span = outer->m_to - outer->m_from;
        m_from = outer->m_from + span * outer->m_partFrom;
        m_to = outer->m_from + span * outer->m_partTo;
    }
    else
    {
        s.owner = std::this_thread::get_id();
        s.lastFraction = -1.0;
        send(m_title, 0.0, true);
    }
    // A task refused above stays inactive, so its destructor leaves the chain alone.
    m_active = true;
    s.innermost = this;
}

CProgress::Task::~Task()
{
    if (!m_active)
        return;
    State& s = state();
    if (m_outer)
    {
        sendWhole(this, m_to, false);
        // The parent's next share starts where this one ended.
        m_outer->m_partFrom = m_outer->m_partTo;
        m_outer->m_partTo = 1.0;
        // Tasks must end in reverse order of creation, or this would put the wrong one back as
        // innermost.
        s.innermost = m_outer;
        return;
    }
    s.innermost = nullptr;
    send(m_title, -1.0, true);
}

void CProgress::Task::part(double from, double to)
{
    // Reversed bounds give an empty share: part(0.7, 0.3) becomes 0.7 to 0.7.
    m_partFrom = std::clamp(from, 0.0, 1.0);
    m_partTo = std::clamp(to, m_partFrom, 1.0);
}

void CProgress::report(double fraction)
{
    State& s = state();
    Task* task = s.innermost;
    if (!task || !s.sink || s.owner != std::this_thread::get_id())
        return;
    const double f = std::clamp(fraction, 0.0, 1.0);
    sendWhole(task, task->m_from + (task->m_to - task->m_from) * f, false);
}

void CProgress::report(std::size_t done, std::size_t total)
{
    // A count past the total is held at the end: 12 of 10 reports 1.0.
    if (total > 0)
        report(static_cast<double>(std::min(done, total)) / static_cast<double>(total));
}
