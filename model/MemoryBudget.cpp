#include "model/MemoryBudget.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace
{
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::function<std::uint64_t()>& source()
{
    static std::function<std::uint64_t()> s;
    return s;
}

// Where the readings come from; empty: the machine's own files.
std::string& readingsRoot()
{
    static std::string root;
    return root;
}

// The path of an absolute path of the machine under the readings' root.
std::string under(const std::string& absolute)
{
    return readingsRoot() + absolute;
}

// A "Key:   123 kB" line of a /proc file, in bytes; -1 when missing.
long long procBytes(const std::string& file, const char* key)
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

// A whole decimal number of bytes at the start of the text (a cgroup
// file's "123\n"); false for anything else ("max", nothing, garbage).
bool leadingBytes(const std::string& text, std::uint64_t& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const std::from_chars_result r = std::from_chars(begin, end, value);
    return r.ec == std::errc() && r.ptr != begin && (r.ptr == end || *r.ptr == '\n' || *r.ptr == ' ');
}

std::string firstLine(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A field of /proc/self/mountinfo with its escapes ("\040" for a blank)
// decoded.
std::string unescapeMountField(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i)
    {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7')
        {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        }
        else
            out += field[i];
    }
    return out;
}

// The folders of the process's cgroup v2 group and of every group above it
// up to the cgroup2 mount (the mount's own folder last): the "0::" line of
// /proc/self/cgroup names the group from the root of the process's cgroup
// namespace, and the cgroup2 line of /proc/self/mountinfo where that
// hierarchy (or the part of it from its own root) is mounted. Empty when
// there is no such group or mount.
std::vector<std::string> cgroupFolders()
{
    std::ifstream groups(under("/proc/self/cgroup"));
    std::string line, group;
    while (std::getline(groups, line))
        if (line.rfind("0::", 0) == 0)
        {
            group = line.substr(3);
            break;
        }
    // A group outside the namespace's view ("/../..") cannot be reached.
    if (group.empty() || group[0] != '/' || group.find("/..") != std::string::npos)
        return {};
    std::ifstream mounts(under("/proc/self/mountinfo"));
    while (std::getline(mounts, line))
    {
        // "id parent major:minor root mount-point options [tags] - type source options"
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            continue;
        std::istringstream tail(line.substr(dash + 3));
        std::string type;
        if (!(tail >> type) || type != "cgroup2")
            continue;
        std::istringstream head(line.substr(0, dash));
        std::string id, parent, device, root, point;
        if (!(head >> id >> parent >> device >> root >> point))
            continue;
        root = unescapeMountField(root);
        point = unescapeMountField(point);
        if (root.empty() || point.empty() || point[0] != '/')
            continue;
        // The group's path below the mount's root.
        std::string below;
        if (root == "/")
            below = group == "/" ? std::string() : group;
        else if (group == root)
            below.clear();
        else if (group.compare(0, root.size() + 1, root + "/") == 0)
            below = group.substr(root.size());
        else
            continue;
        if (point.size() > 1 && point.back() == '/')
            point.pop_back();
        std::vector<std::string> folders;
        std::string folder = point == "/" ? below : point + below;
        if (folder.empty())
            folder = "/";
        for (;;)
        {
            folders.push_back(folder);
            if (folder.size() <= point.size())
                break;
            const size_t slash = folder.find_last_of('/');
            folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
        }
        return folders;
    }
    return {};
}

// Room a cgroup's "memory.max" leaves for the group's usage
// ("memory.current") less its inactive file pages ("inactive_file" of
// "memory.stat"), which the kernel reclaims before it kills; kUnlimited
// without a limit ("max", or no file: the root group).
std::uint64_t cgroupRoom(const std::string& folder)
{
    std::uint64_t limit = 0;
    if (!leadingBytes(firstLine(under(folder + "/memory.max")), limit))
        return kUnlimited;
    std::uint64_t used = 0, inactive = 0;
    leadingBytes(firstLine(under(folder + "/memory.current")), used);
    std::ifstream stat(under(folder + "/memory.stat"));
    std::string line;
    while (std::getline(stat, line))
        if (line.rfind("inactive_file ", 0) == 0)
        {
            leadingBytes(line.substr(14), inactive);
            break;
        }
    used = used > inactive ? used - inactive : 0;
    return limit > used ? limit - used : 0;
}
} // namespace

namespace MemoryBudget
{
std::uint64_t available()
{
    if (source())
        return source()();
    std::uint64_t room = kUnlimited;
    const long long machine = procBytes(under("/proc/meminfo"), "MemAvailable");
    if (machine >= 0)
        room = static_cast<std::uint64_t>(machine);
    const std::string status = under("/proc/self/status");
    room = std::min(room, headroom(RLIMIT_AS, procBytes(status, "VmSize")));
    room = std::min(room, headroom(RLIMIT_DATA, procBytes(status, "VmData")));
    for (const std::string& folder : cgroupFolders())
        room = std::min(room, cgroupRoom(folder));
    return room;
}

void setAvailableSource(std::function<std::uint64_t()> s)
{
    source() = std::move(s);
}

void setReadingsRoot(const std::string& folder)
{
    std::string root = folder;
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    readingsRoot() = root;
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

std::pair<std::string, std::string> describeBeside(std::uint64_t size, std::uint64_t limit)
{
    if (describe(size) == describe(limit))
        return {std::to_string(size) + " bytes", std::to_string(limit) + " bytes"};
    return {describe(size), describe(limit)};
}
} // namespace MemoryBudget
