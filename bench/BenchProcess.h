#pragma once
// Running a program (the benchmark itself in a measuring mode, or a peer's
// script) and reading what it prints.
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace bench_process
{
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
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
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
} // namespace bench_process
