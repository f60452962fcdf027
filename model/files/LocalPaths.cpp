/*
 * Answers questions about local paths through POSIX calls that take the bytes as they are. Failure
 * shows as false or an empty string, with no reason given, and an empty path is answered false.
 */
#include "model/files/LocalPaths.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalPaths
{
bool anythingAt(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool isFolder(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isExecutable(const std::string& path)
{
    struct stat info;
    // AT_EACCESS checks with the effective user and group, where plain access() would take the
    // real ones.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

bool isWritableFolder(const std::string& path)
{
    return isFolder(path) && ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool makeFolders(const std::string& path, unsigned mode)
{
    if (path.empty())
        return false;
    // Each folder on the way, from the top: one that exists is passed.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        // The search starts at index 1 to pass over the root slash: "/a/b/c" makes "/a" and "/a/b"
        // here, and the whole path after the loop.
        const std::string above = path.substr(0, slash);
        if (::mkdir(above.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
        return false;
    // EEXIST also comes back for a plain file at the path, so only this check proves a folder.
    return isFolder(path);
}

std::string executablePath()
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n <= 0)
            return std::string();
        // readlink cuts a long path without an error and adds no zero byte. A completely filled
        // buffer may therefore hold a cut path and is doubled for another try, up to 1 MiB.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        if (buffer.size() >= (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string homeFolder()
{
    const std::string home = environmentText("HOME");
    if (!home.empty())
        return home;
    const struct passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? std::string(user->pw_dir) : std::string();
}

std::string environmentText(const char* name)
{
    const char* value = name ? std::getenv(name) : nullptr;
    return value ? std::string(value) : std::string();
}
} // namespace LocalPaths
