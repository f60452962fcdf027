#include "projectfile/SaveLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SaveJournal
{
namespace
{
// A lock on the whole file, of the open file description where the kernel
// has them (so that two opens in one process exclude each other too), else
// of the process.
int lockWhole(int fd)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    const int r = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (r == 0 || errno != EINVAL)
        return r;
    lock.l_pid = 0;
#endif
    return ::fcntl(fd, F_SETLK, &lock);
}

// "host pid started" from the lock file's text.
std::string holderOf(int fd)
{
    char text[1024];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return "another program";
    const std::string content(text, static_cast<std::size_t>(n));
    std::string host;
    long long pid = 0, started = 0;
    std::size_t at = content.find("host ");
    if (at != std::string::npos)
        host = content.substr(at + 5, content.find('\n', at) - at - 5);
    at = content.find("pid ");
    if (at != std::string::npos)
        pid = std::atoll(content.c_str() + at + 4);
    at = content.find("started ");
    if (at != std::string::npos)
        started = std::atoll(content.c_str() + at + 8);
    for (char& c : host)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return host.empty() ? "another program" : describeSaver(host, pid, started);
}
} // namespace

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "this computer";
    return name;
}

std::string describeSaver(const std::string& host, long long pid, long long started)
{
    char when[64] = "an unknown time";
    const std::time_t t = static_cast<std::time_t>(started);
    struct tm local;
    if (started > 0 && ::localtime_r(&t, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    return host + " (process " + std::to_string(pid) + ") at " + when;
}

Lock::Result Lock::take(const std::string& projectPath, int waitMs, std::string& holder, std::string& reason)
{
    release();
    const std::string path = lockPathFor(projectPath);
    if (!m_folder.open(folderPart(path), reason, nullptr, true))
        return Result::Failed;
    m_name = namePart(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        if (!allowed("lock"))
        {
            reason = failure("the lock file cannot be made:", path);
            return Result::Failed;
        }
        // Never through a link, never a FIFO's wait.
        const int fd = ::openat(m_folder.descriptor(), m_name.c_str(),
                                O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            reason = errno == ELOOP ? "the lock file \"" + path + "\" is a symbolic link"
                                    : failure("the lock file cannot be made:", path);
            return Result::Failed;
        }
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        {
            reason = "the lock file \"" + path + "\" is no regular file";
            ::close(fd);
            return Result::Failed;
        }
        if (lockWhole(fd) != 0)
        {
            const int error = errno;
            if (error != EAGAIN && error != EACCES)
            {
                errno = error;
                reason = failure("the lock file cannot be locked:", path);
                ::close(fd);
                return Result::Failed;
            }
            holder = holderOf(fd);
            ::close(fd);
            if (std::chrono::steady_clock::now() >= deadline)
                return Result::Busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // The file locked must still be the one at the path: a holder that
        // let go removed it, and a new one may stand there now.
        struct stat now;
        if (!m_folder.look(m_name, now) || now.st_ino != info.st_ino || now.st_dev != info.st_dev)
        {
            ::close(fd);
            continue;
        }
        // Others must be able to lock it too, whatever this umask says.
        if (info.st_uid == ::geteuid() && ::fchmod(fd, 0666) != 0)
        {
            // Locking by other users of a shared folder may fail then.
        }
        const std::string text = "orvex save lock\nhost " + hostName() + "\npid " + std::to_string(::getpid()) +
                                 "\nstarted " + std::to_string(static_cast<long long>(std::time(nullptr))) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        {
            // The lock holds all the same; only the message of another
            // opener names no holder.
        }
        m_fd = fd;
        return Result::Held;
    }
}

void Lock::release()
{
    if (m_fd < 0)
        return;
    struct stat mine, now;
    if (::fstat(m_fd, &mine) == 0 && m_folder.look(m_name, now) && now.st_ino == mine.st_ino &&
        now.st_dev == mine.st_dev)
        ::unlinkat(m_folder.descriptor(), m_name.c_str(), 0);
    ::close(m_fd);
    m_fd = -1;
}
} // namespace SaveJournal
