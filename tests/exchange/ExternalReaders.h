#pragma once
// Exported files read back by readers that share no code with ours
// (tests/exchange/read_exports.py: ezdxf, GDAL, a GOCAD item splitter and
// Python's csv module), and the small JSON writers its expectation file is
// made with.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace external_readers
{
using Point = std::array<double, 3>;

inline std::string number(double v)
{
    std::ostringstream s;
    s << std::setprecision(17) << v;
    return s.str();
}

inline std::string json(const Point& p)
{
    return "[" + number(p[0]) + "," + number(p[1]) + "," + number(p[2]) + "]";
}

template <class T, class F>
std::string jsonList(const std::vector<T>& items, F each)
{
    std::string s = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        s += (i ? "," : "") + each(items[i]);
    return s + "]";
}

// A JSON string.
inline std::string quoted(const std::string& text)
{
    std::string s = "\"";
    for (char c : text)
        s += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return s + "\"";
}

// Runs argv with no shell; its exit status and what it printed (kept in
// outputFile).
inline std::pair<int, std::string> run(const std::vector<std::string>& args, const std::string& outputFile)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, std::string("could not start ") + args[0]};
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(outputFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Writes the expectation (JSON) to specPath and has read_exports.py check
// the files against it: 0 and no output when they match, else what the
// readers found.
inline std::pair<int, std::string> readBack(const std::string& spec, const std::string& specPath)
{
    std::ofstream(specPath) << spec;
    // Debian installs python3-ezdxf and python3-gdal for the system
    // interpreter.
    return run({"/usr/bin/python3", std::string(ORVEX_SOURCE_DIR) + "/tests/exchange/read_exports.py", specPath},
               specPath + ".out");
}

// How a failed read-back says where the readers come from.
constexpr const char* kReadersHint =
    "(the readers come from Debian's python3-ezdxf and python3-gdal: scripts/install-deps.sh)";
} // namespace external_readers
