/*
 * Isolates test code in separate processes, in two ways. One forks and runs a callback in the
 * copy, which sends its memory figure and text back through a pipe. The other starts the test
 * executable afresh with an edited environment and judges it by exit status alone.
 */
#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// A "Vm...:" figure of /proc/self/status in kB, -1 when it cannot be read.
long long statusKb(const char* key)
{
    // Matches the key at the start of a line; atoll then skips the padding and stops at the unit.
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atoll(line.c_str() + n);
    return -1;
}

// A pipe may accept only part of a long text, so this continues from the last byte taken.
bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

ChildResult runInChild(const std::function<std::string()>& code)
{
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    // Buffered stdio text would otherwise be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0)
    {
        ::close(fds[0]);
        const long long vm = statusKb("VmSize:");
        if (vm > 0)
        {
            // Sizes are in kB until the final multiplication: 100000 kB gives 2197152 kB, or
            // 2249883648 bytes.
            const rlim_t limit = static_cast<rlim_t>(vm + 2LL * 1024 * 1024) * 1024;
            struct rlimit rl = {limit, limit};
            ::setrlimit(RLIMIT_AS, &rl);
        }
        long long start = -1;
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
            // The write reaches the kernel at the close, so only afterwards does the stream state
            // tell whether the reset worked. If it failed, start stays -1 and no increase is
            // reported.
            reset.close();
            if (reset)
                start = statusKb("VmRSS:");
        }
        std::string out;
        try
        {
            out = code();
        }
        catch (const std::exception& e)
        {
            out = std::string("exception: ") + e.what();
        }
        const long long peak = statusKb("VmHWM:");
        const long long increase = start >= 0 && peak >= 0 ? peak - start : -1;
        // The first line is the figure and the rest is the output, which may itself contain
        // newlines.
        writeAll(fds[1], std::to_string(increase) + "\n" + out);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string all;
    char buf[4096];
    ssize_t n;
    // Reading to end of file comes before waitpid, since a child with more output than the pipe
    // holds would block and never exit. End of file needs the parent's own write end closed first.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        all.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A std::exception still counts as completed, with its message as output; a crash or another
    // exception type does not.
    result.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const size_t nl = all.find('\n');
    if (nl != std::string::npos)
    {
        // For "512\nok" atoll stops at the newline and gives 512, leaving "ok" as the output.
        result.peakIncreaseKb = std::atoll(all.c_str());
        result.output = all.substr(nl + 1);
    }
    return result;
}

bool runOwnTestInNewProcess(const std::string& testName, const std::string& dropPrefix,
                            const std::vector<std::string>& addedVariables, std::string* whatFailed)
{
    const std::string self = "/proc/self/exe";
    std::vector<std::string> args = {self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + testName};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, dropPrefix.c_str(), dropPrefix.size()) != 0)
            env.emplace_back(*e);
    env.insert(env.end(), addedVariables.begin(), addedVariables.end());
    // These arrays point into the strings of args and env, so neither vector may change before the
    // spawn. Both must end with a null pointer.
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    {
        if (whatFailed)
            *whatFailed = "the program could not be started again";
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        if (whatFailed)
            *whatFailed = testName + ", in its own process, failed (its output is above)";
        return false;
    }
    return true;
}
