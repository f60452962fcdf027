#include "model/MemoryBudget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <utility>

#include <sys/resource.h>

namespace
{
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::function<std::uint64_t()>& source()
{
    static std::function<std::uint64_t()> s;
    return s;
}

// A "Key:   123 kB" line of a /proc file, in bytes; -1 when missing.
long long procBytes(const char* file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return 1024LL * std::atoll(line.c_str() + prefix.size());
    return -1;
}

// Room left under a resource limit for a process that uses `used` bytes of
// it; kUnlimited without a limit.
std::uint64_t headroom(int resource, long long used)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnlimited;
    const std::uint64_t cap = static_cast<std::uint64_t>(limit.rlim_cur);
    const std::uint64_t inUse = used > 0 ? static_cast<std::uint64_t>(used) : 0;
    return cap > inUse ? cap - inUse : 0;
}
} // namespace

namespace MemoryBudget
{
std::uint64_t available()
{
    if (source())
        return source()();
    std::uint64_t room = kUnlimited;
    const long long machine = procBytes("/proc/meminfo", "MemAvailable");
    if (machine >= 0)
        room = static_cast<std::uint64_t>(machine);
    room = std::min(room, headroom(RLIMIT_AS, processStatus("VmSize")));
    room = std::min(room, headroom(RLIMIT_DATA, processStatus("VmData")));
    return room;
}

void setAvailableSource(std::function<std::uint64_t()> s)
{
    source() = std::move(s);
}

long long processStatus(const char* key)
{
    return procBytes("/proc/self/status", key);
}

std::string describe(std::uint64_t bytes)
{
    char text[32];
    const double kb = static_cast<double>(bytes) / 1024.0;
    if (kb < 1024.0)
        std::snprintf(text, sizeof text, "%.0f KB", kb);
    else if (kb < 1024.0 * 1024.0)
        std::snprintf(text, sizeof text, "%.0f MB", kb / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1f GB", kb / (1024.0 * 1024.0));
    return text;
}
} // namespace MemoryBudget
