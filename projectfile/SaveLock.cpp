#include "projectfile/SaveLock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/files/RegularFile.h"

namespace SaveJournal
{
namespace
{
const char kHeader[] = "orvex save lock\n";
const char kUnknown[] = "another program";

// A write lock on the whole file, as fcntl takes it.
struct flock wholeFile()
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

// A lock on the whole file, of the open file description where the kernel
// has them (so that two opens in one process exclude each other too), else
// of the process.
int lockWhole(int fd)
{
    struct flock lock = wholeFile();
#ifdef F_OFD_SETLK
    const int r = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (r == 0 || errno != EINVAL)
        return r;
    lock.l_pid = 0;
#endif
    return ::fcntl(fd, F_SETLK, &lock);
}

// Whether some other open of the file holds a lock on it; asks without
// taking one, so a descriptor open for reading only will do.
bool lockedElsewhere(int fd)
{
    struct flock lock = wholeFile();
#ifdef F_OFD_GETLK
    if (::fcntl(fd, F_OFD_GETLK, &lock) == 0)
        return lock.l_type != F_UNLCK;
    lock = wholeFile();
#endif
    return ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// When the process of that pid on this machine started (seconds since
// 1970), or -1 when /proc cannot tell.
long long processStart(long long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    // The command name, in parentheses, may hold blanks and parentheses of
    // its own: the fields after it count from the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    unsigned long long ticks = 0;
    // State is field 3, the start time field 22.
    for (int k = 3; k <= 22 && (fields >> field); ++k)
        if (k == 22 && !field.empty() && field.find_first_not_of("0123456789") == std::string::npos)
            ticks = std::strtoull(field.c_str(), nullptr, 10);
    std::ifstream machine("/proc/stat");
    long long boot = -1;
    for (std::string key; machine >> key;)
        if (key == "btime")
        {
            machine >> boot;
            break;
        }
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (ticks == 0 || boot < 0 || perSecond <= 0)
        return -1;
    return boot + static_cast<long long>(ticks / static_cast<unsigned long long>(perSecond));
}

} // namespace

bool runsSince(long long pid, long long started)
{
    if (pid <= 0 || static_cast<long long>(static_cast<pid_t>(pid)) != pid)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    const long long start = processStart(pid);
    // The start time is cut to whole seconds, and the boot time too.
    return start < 0 || start <= started + 1;
}

namespace
{

// Who holds the lock, from the lock file's text: named only when that is
// known. The text is this program's, and names its maker; a saver on this
// machine must still run and have started before it took the lock (a saver
// that died left its text in a file that a taker locks before it puts its
// own in place, and its pid may be another process's now). Anything else
// is "another program".
std::string holderOf(int fd)
{
    char text[1024];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return kUnknown;
    const std::string content(text, static_cast<std::size_t>(n));
    if (content.compare(0, sizeof kHeader - 1, kHeader) != 0)
        return kUnknown;
    const auto value = [&content](const char* key) {
        const std::string line = std::string("\n") + key + " ";
        const std::size_t at = content.find(line);
        if (at == std::string::npos)
            return std::string();
        const std::size_t from = at + line.size();
        const std::size_t end = content.find('\n', from);
        return end == std::string::npos ? std::string() : content.substr(from, end - from);
    };
    std::string host = value("host");
    const std::string pidText = value("pid"), startedText = value("started");
    const auto number = [](const std::string& t) {
        return !t.empty() && t.size() < 19 && t.find_first_not_of("0123456789") == std::string::npos
                   ? std::atoll(t.c_str())
                   : -1ll;
    };
    const long long pid = number(pidText), started = number(startedText);
    if (host.empty() || pid <= 0 || started < 0)
        return kUnknown;
    for (char& c : host)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    if (host == hostName() && !runsSince(pid, started))
        return kUnknown;
    return describeSaver(host, pid, started);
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

int Lock::makeOwn(std::string& scratch, std::string& reason) const
{
    // Writable by its owner (and the group, as the umask allows, so that a
    // member of it can take the lock over when a save was killed), never by
    // everyone.
    scratch = m_name + "." + newToken() + ".tmp";
    const int fd = ::openat(m_folder.descriptor(), scratch.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (fd < 0)
    {
        reason = failure("the lock file cannot be made:", m_folder.pathOf(scratch));
        return -1;
    }
    const std::string text = std::string(kHeader) + "host " + hostName() + "\npid " + std::to_string(::getpid()) +
                             "\nstarted " + std::to_string(static_cast<long long>(std::time(nullptr))) + "\n";
    if (!RegularFile::writeAll(fd, text.data(), text.size()) || lockWhole(fd) != 0)
    {
        reason = failure("the lock file cannot be made:", m_folder.pathOf(scratch));
        ::unlinkat(m_folder.descriptor(), scratch.c_str(), 0);
        ::close(fd);
        return -1;
    }
    return fd;
}

Lock::Result Lock::take(const std::string& projectPath, int waitMs, std::string& holder, std::string& reason)
{
    release();
    const std::string path = lockPathFor(projectPath);
    if (!m_folder.open(folderPart(path), reason, nullptr, true))
        return Result::Failed;
    m_name = namePart(path);
    const int dir = m_folder.descriptor();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    const auto busy = [&](int fd) {
        holder = holderOf(fd);
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
    };
    for (;;)
    {
        if (!allowed("lock"))
        {
            reason = failure("the lock file cannot be made:", path);
            return Result::Failed;
        }
        struct stat seen;
        if (!m_folder.look(m_name, seen))
        {
            if (errno != ENOENT)
            {
                reason = failure("the lock file cannot be looked at:", path);
                return Result::Failed;
            }
            // Nothing there: a lock file of this process's own goes into
            // place, unless another taker's got there first.
            std::string scratch;
            const int fd = makeOwn(scratch, reason);
            if (fd < 0)
                return Result::Failed;
            bool placed = ::renameat2(dir, scratch.c_str(), dir, m_name.c_str(), RENAME_NOREPLACE) == 0;
            int error = errno;
            if (!placed && (error == EINVAL || error == ENOSYS))
            {
                // A file system without it (a network share): a second name
                // is made only where none stands either.
                placed = ::linkat(dir, scratch.c_str(), dir, m_name.c_str(), 0) == 0;
                error = errno;
                ::unlinkat(dir, scratch.c_str(), 0);
            }
            if (placed)
            {
                m_fd = fd;
                return Result::Held;
            }
            ::unlinkat(dir, scratch.c_str(), 0);
            ::close(fd);
            if (error == EEXIST)
                continue;
            errno = error;
            reason = failure("the lock file cannot be made:", path);
            return Result::Failed;
        }
        if (S_ISLNK(seen.st_mode))
        {
            reason = "the lock file \"" + path + "\" is a symbolic link";
            return Result::Failed;
        }
        if (!S_ISREG(seen.st_mode))
        {
            reason = "the lock file \"" + path + "\" is no regular file";
            return Result::Failed;
        }
        // Opened for writing only so that it can be locked; never a FIFO's
        // wait or a terminal.
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(dir, m_name.c_str(), O_RDWR | flags);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        {
            // Another user's: whether a save of theirs holds it can be asked
            // all the same; one they left behind cannot be taken over.
            const int error = errno;
            fd = ::openat(dir, m_name.c_str(), O_RDONLY | flags);
            if (fd < 0 && errno == ENOENT)
                continue;
            if (fd >= 0 && lockedElsewhere(fd))
            {
                if (busy(fd))
                    return Result::Busy;
                continue;
            }
            if (fd >= 0)
                ::close(fd);
            reason = "the lock file \"" + path + "\" was left by a save that no longer runs, and this user cannot "
                     "take it over (" + std::strerror(error) + "); remove it";
            return Result::Failed;
        }
        if (fd < 0)
        {
            if (errno == ENOENT)
                continue;
            reason = failure("the lock file cannot be opened:", path);
            return Result::Failed;
        }
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !sameNode(info, seen))
        {
            // Replaced between the look and the open.
            ::close(fd);
            continue;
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
            if (busy(fd))
                return Result::Busy;
            continue;
        }
        // The file locked must still be the one at the path: a holder that
        // let go removed it, and a new one may stand there now.
        struct stat now;
        if (!m_folder.look(m_name, now) || !sameNode(now, info))
        {
            ::close(fd);
            continue;
        }
        // No one held it: a save that was killed left it, or it is another
        // file's second name. It is not written; with its lock keeping other
        // takers out, a lock file of this process's own takes its name.
        std::string scratch;
        const int mine = makeOwn(scratch, reason);
        if (mine < 0)
        {
            ::close(fd);
            return Result::Failed;
        }
        if (::renameat(dir, scratch.c_str(), dir, m_name.c_str()) != 0)
        {
            reason = failure("the lock file cannot be put in place:", path);
            ::unlinkat(dir, scratch.c_str(), 0);
            ::close(mine);
            ::close(fd);
            return Result::Failed;
        }
        ::close(fd);
        m_fd = mine;
        return Result::Held;
    }
}

void Lock::removeLeftBehind(const std::string& projectPath)
{
    const std::string path = lockPathFor(projectPath);
    Folder folder;
    std::string reason;
    struct stat seen, info, now;
    if (!folder.open(folderPart(path), reason, nullptr, true))
        return;
    const std::string name = namePart(path);
    if (!folder.look(name, seen) || !S_ISREG(seen.st_mode) || seen.st_nlink != 1 || !allowed("lock"))
        return;
    const int fd =
        ::openat(folder.descriptor(), name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    char text[sizeof kHeader - 1];
    // Held while the name goes, so no taker can have put its own there.
    if (::fstat(fd, &info) == 0 && sameNode(info, seen) && info.st_nlink == 1 && lockWhole(fd) == 0 &&
        folder.look(name, now) && sameNode(now, info) &&
        ::pread(fd, text, sizeof text, 0) == static_cast<ssize_t>(sizeof text) &&
        std::memcmp(text, kHeader, sizeof text) == 0)
        ::unlinkat(folder.descriptor(), name.c_str(), 0);
    ::close(fd);
}

void Lock::release()
{
    if (m_fd < 0)
        return;
    struct stat mine, now;
    if (::fstat(m_fd, &mine) == 0 && m_folder.look(m_name, now) && sameNode(now, mine))
        ::unlinkat(m_folder.descriptor(), m_name.c_str(), 0);
    ::close(m_fd);
    m_fd = -1;
}
} // namespace SaveJournal
