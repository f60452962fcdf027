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
#include <vector>

struct ChildResult
{
    bool completed = false;       // the child ran the code and exited normally
    std::string output;           // the text the code returned
    long long peakIncreaseKb = -1;  // resident peak above the start, in kB
};

ChildResult runInChild(const std::function<std::string()>& code);

// Runs the test `testName` ("Suite.DISABLED_Name") of this test program in a
// new process of its own: the environment is this one's without the variables
// starting with `dropPrefix`, plus `addedVariables` ("NAME=value"). Answers
// true when the process started and exited with 0; `whatFailed` says why not.
bool runOwnTestInNewProcess(const std::string& testName, const std::string& dropPrefix,
                            const std::vector<std::string>& addedVariables, std::string* whatFailed = nullptr);
