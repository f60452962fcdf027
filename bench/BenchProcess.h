#pragma once
// Running a program (the benchmark itself in a measuring mode, a peer's
// script, or a window whose start-up is timed) and reading what it prints or
// what it costs; the machine's load average and busy cores printed beside
// the figures, and the median of a run's samples.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace bench_process
{
// In a forked child: runs args[0] with the arguments (no shell); never
// returns (exit code 127 when the program cannot be started).
[[noreturn]] inline void execChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Runs args[0] with the arguments (no shell) and answers its standard
// output; empty when it could not be started.
inline std::string runAndRead(const std::vector<std::string>& args)
{
    int fds[2];
    if (args.empty() || ::pipe(fds) != 0)
        return std::string();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        execChild(args);
    }
    ::close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// Starts args[0] with the arguments (no shell) with its output and errors
// going nowhere, and answers its process id at once (0 or less when it could
// not be forked); the caller waits for it.
inline pid_t startQuiet(const std::vector<std::string>& args)
{
    if (args.empty())
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        if (FILE* null = std::fopen("/dev/null", "w"))
        {
            ::dup2(fileno(null), 1);
            ::dup2(fileno(null), 2);
        }
        execChild(args);
    }
    return pid;
}

// User + system CPU seconds a running process has used so far; -1 when it
// cannot be read.
inline double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    // Fields from the state (3rd) on; utime and stime are the 14th and 15th.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Full path of the running benchmark, for starting itself in a child mode.
inline std::string selfPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Median of the samples; 0 for none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Cores busy over the coming period (all but idle and I/O wait, from
// /proc/stat), e.g. 7.5 when others keep most of 8 cores busy; -1 when it
// cannot be read. The load average lags by a minute; this says what a
// measurement that starts now competes with.
inline double busyCores(double periodSeconds)
{
    auto sample = [](double& busy) {
        std::ifstream in("/proc/stat");
        std::string cpu;
        in >> cpu;
        double v[8] = {}, all = 0.0;
        for (double& x : v)
        {
            in >> x;
            all += x;
        }
        busy = all - v[3] - v[4];
        return static_cast<bool>(in);
    };
    double b0 = 0.0, b1 = 0.0;
    if (!sample(b0))
        return -1.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(periodSeconds));
    if (!sample(b1))
        return -1.0;
    return (b1 - b0) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / periodSeconds;
}

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them.
inline std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}
} // namespace bench_process
