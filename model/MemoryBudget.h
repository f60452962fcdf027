#pragma once
// How much memory the program may still take: what the machine has
// available (MemAvailable of /proc/meminfo: free memory and what the kernel
// can reclaim without swapping), or less when the process's own limits leave
// less room (RLIMIT_AS for its address space, RLIMIT_DATA for its data) or
// its control group does (cgroup v2 "memory.max" of the process's group and
// of every group above it up to the cgroup2 mount, as a container sets it:
// past it the kernel kills the process rather than failing an allocation).
// Readers of big files compare what an import will need with it before they
// allocate anything, and refuse a file that cannot fit rather than fail half
// way or drive the machine into swapping.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace MemoryBudget
{
// Bytes the process may still allocate; UINT64_MAX when nothing limits it
// that can be read.
std::uint64_t available();

// Replaces the machine's figure by the function's (tests: a machine with
// little memory left); an empty function puts the machine's figure back.
void setAvailableSource(std::function<std::uint64_t()> source);

// The folder the readings of available() are taken from, as if it were
// "/": proc/meminfo, proc/self/status, proc/self/cgroup,
// proc/self/mountinfo and the files of the cgroup2 mount it names (tests: a
// scratch folder of such files). An empty text puts the machine's back. The
// process's resource limits are always its own.
void setReadingsRoot(const std::string& folder);

// A byte count for messages: "640 KB", "832 MB", "12.4 GB".
std::string describe(std::uint64_t bytes);
// A size beside a limit, for messages that tell one larger than the other
// ("8.0 GB" and "256 MB"): each as describe tells it, or both in bytes
// ("268435457 bytes" and "268435456 bytes") where describe would tell them
// alike. Every message about a file too large for its limit uses it.
std::pair<std::string, std::string> describeBeside(std::uint64_t size, std::uint64_t limit);

// A "Key:   123 kB" figure of /proc/self/status ("VmSize", "VmData",
// "VmRSS") in bytes; -1 when it cannot be read.
long long processStatus(const char* key);
} // namespace MemoryBudget
