#pragma once
// Runs a piece of test code in a forked child process and measures how much
// resident memory it takes: the child resets its peak-memory mark
// (/proc/self/clear_refs), runs the code and reports its peak above the
// resident size it started with. Each child is a process of its own, so the
// figure cannot be disturbed by other tests running in parallel, and a child
// is limited to 2 GB more address space than it starts with, so code that
// does go wild fails in the child instead of exhausting the machine.
//
// Code run in the child must not use threads started by the parent (OpenMP
// teams included); it reports through the text it returns.
#include <functional>
#include <string>

struct ChildResult
{
    bool completed = false;       // the child ran the code and exited normally
    std::string output;           // the text the code returned
    long long peakIncreaseKb = -1;  // resident peak above the start, in kB
};

ChildResult runInChild(const std::function<std::string()>& code);
