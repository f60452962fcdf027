#pragma once
#include <cstddef>
#include <functional>
#include <string>

// Progress of long work done on the GUI thread (reading a big file, opening
// a project, cleaning), for the window to show while the work runs.
//
// The work names itself with a Task on the stack; loops inside it report how
// far they are with report(). A task opened inside another one reports
// within the share of its parent that the parent gave it with part(), so a
// reader knows nothing of the import around it. Reports reach the sink (the
// window's indicator) only from the thread that opened the outermost task,
// and at most every few tens of milliseconds: calling report() often is
// cheap. Without a sink, or outside any task, reports go nowhere.
class CProgress
{
public:
    // Called with the outermost task's title and the fraction done (0..1);
    // a negative fraction says the work has ended.
    using Sink = std::function<void(const std::string& title, double fraction)>;

    // The receiver of all reports (one per program: the main window), and
    // the least time between two reports it receives within a task.
    static void setSink(Sink sink, int intervalMs = 40);

    class Task
    {
    public:
        // The title is what the window shows; a nested task keeps the
        // outermost task's title.
        explicit Task(const std::string& title);
        ~Task();
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;

        // The next nested task (and reports through this one) cover the
        // share [from, to] of this task.
        void part(double from, double to);

    private:
        friend class CProgress;
        Task* m_outer = nullptr;
        // Share of the whole work this task covers.
        double m_from = 0.0;
        double m_to = 1.0;
        // Share of this task given to the next nested task.
        double m_partFrom = 0.0;
        double m_partTo = 1.0;
        std::string m_title;
        bool m_active = false;
    };

    // How far the innermost task is: fraction (0..1) or done of total
    // (nothing for total 0).
    static void report(double fraction);
    static void report(std::size_t done, std::size_t total);

    // The title of the task a task is nested in (its own when outermost).
    static const std::string& outermostTitle(const Task* task);
};
