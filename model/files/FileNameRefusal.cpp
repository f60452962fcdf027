/*
 * Tells a refused file name from other create failures by making an empty probe file in the same
 * folder. refusedIn opens the folder and hands its descriptor to refused; both look at the error
 * first, so one such as ENOSPC leads to no probe.
 */
#include "model/files/FileNameRefusal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace FileNameRefusal
{
bool mayBeTheName(int error)
{
    return error == EPERM || error == EINVAL || error == ENOENT || error == EILSEQ || error == ENAMETOOLONG;
}

bool refused(int folderFd, int error, const std::string& probeName)
{
    if (folderFd < 0 || !mayBeTheName(error) || probeName.empty())
        return false;
    // O_EXCL fails when something already stands under the probe's name, so the unlink below
    // removes only a file made here.
    const int fd = ::openat(folderFd, probeName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlinkat(folderFd, probeName.c_str(), 0);
    return true;
}

bool refusedIn(const std::string& folder, int error, const std::string& probeName)
{
    if (!mayBeTheName(error))
        return false;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool answer = refused(fd, error, probeName);
    ::close(fd);
    return answer;
}

std::string reason(const std::string& folder, const std::string& fileName, int error)
{
    return "the file system of the folder \"" + folder + "\" does not take the file name \"" + fileName + "\" (" +
           std::strerror(error) + ")";
}
} // namespace FileNameRefusal
