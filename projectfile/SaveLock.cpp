#include "projectfile/SaveLock.h"

#include <cctype>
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
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// A lock on the whole file (a write lock unless told otherwise), of the
// open file description where the kernel has them (so that two opens in one
// process exclude each other too), else of the process.
int lockWhole(int fd, short type = F_WRLCK)
{
    struct flock lock = wholeFile();
    lock.l_type = type;
#ifdef F_OFD_SETLK
    const int r = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (r == 0 || errno != EINVAL)
        return r;
    lock.l_pid = 0;
#endif
    return ::fcntl(fd, F_SETLK, &lock);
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
    // fusefat (FAT sticks) now and then fails a read of a whole lock file
    // with EPERM while other takers open and close it: read again before
    // calling a live holder unknown.
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    for (int tries = 0; n < 0 && tries < 10; ++tries)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        n = ::pread(fd, text, sizeof text - 1, 0);
    }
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

namespace
{
// Opens what stands at a name, never following a link, never waiting on a
// FIFO, never taking a terminal.
const int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// Takers that meet another file at the lock's name than the one they locked
// this many times in a row give up: the file system does not keep a file's
// identity, so the lock cannot be made sure there.
const int kMostStrays = 50;
// A scratch file of a lock file with no text whose maker has not touched it
// for this long (seconds) was left by a kill between its making and its
// locking; any other maker locks it at once.
const long long kScratchAge = 3600;

int systemRenameNoReplace(int dir, const char* from, const char* to)
{
    return ::renameat2(dir, from, dir, to, RENAME_NOREPLACE);
}

int systemRenameOver(int dir, const char* from, const char* to)
{
    return ::renameat(dir, from, dir, to);
}

int systemCreateOnly(int dir, const char* name, int flags, mode_t mode)
{
    return ::openat(dir, name, flags | O_CREAT | O_EXCL, mode);
}

const LockCalls kSystemCalls = {systemRenameNoReplace, systemRenameOver, systemCreateOnly};
const LockCalls* gCalls = &kSystemCalls;

// A read lock on the whole file, which a descriptor open for reading only
// can take: no holder's write lock lets it through.
int lockWholeForReading(int fd) { return lockWhole(fd, F_RDLCK); }

bool isBusyError(int error) { return error == EAGAIN || error == EACCES || error == EWOULDBLOCK; }

std::string ownText()
{
    return std::string(kHeader) + "host " + hostName() + "\npid " + std::to_string(::getpid()) + "\nstarted " +
           std::to_string(static_cast<long long>(std::time(nullptr))) + "\n";
}

// Whether name is one of the scratch names lock files of lockName are made
// under: lockName, '.', a token of 16 hex digits, ".tmp".
bool isScratchOf(const std::string& name, const std::string& lockName)
{
    const std::size_t token = 16;
    if (name.size() != lockName.size() + 1 + token + 4 || name.compare(0, lockName.size(), lockName) != 0 ||
        name[lockName.size()] != '.' || !endsWith(name, ".tmp"))
        return false;
    for (std::size_t k = lockName.size() + 1; k < lockName.size() + 1 + token; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(name[k])))
            return false;
    return true;
}

// Whether the file at fd holds a whole lock text: its maker wrote it while
// it held the file's lock, and lets go only once the file is in place or
// gone.
bool holdsWholeText(int fd)
{
    char text[1024];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return false;
    const std::string content(text, static_cast<std::size_t>(n));
    return content.compare(0, sizeof kHeader - 1, kHeader) == 0 && content.find("\nstarted ") != std::string::npos &&
           content.back() == '\n';
}
} // namespace

void setLockCalls(const LockCalls* calls) { gCalls = calls ? calls : &kSystemCalls; }

int Lock::makeOwn(std::string& scratch, std::string& reason) const
{
    // Writable by its owner (and the group, as the umask allows, so that a
    // member of it can take the lock over when a save was killed), never by
    // everyone. Locked before its text goes in, so that a scratch file with
    // a whole text that no one holds is one a killed taker left.
    scratch = m_name + "." + newToken() + ".tmp";
    const int fd = ::openat(m_folder.descriptor(), scratch.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (fd < 0)
    {
        reason = failure("the lock file cannot be made:", m_folder.pathOf(scratch));
        return -1;
    }
    // Another taker clearing the scratch files of killed takers may hold a
    // new one locked for a moment while it looks at it (it leaves a file
    // without a whole text alone): wait for that rather than fail.
    int locked = lockWhole(fd);
    for (int tries = 0; locked != 0 && isBusyError(errno) && tries < 500; ++tries)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        locked = lockWhole(fd);
    }
    const std::string text = ownText();
    if (locked != 0 || !RegularFile::writeAll(fd, text.data(), text.size()))
    {
        reason = failure("the lock file cannot be made:", m_folder.pathOf(scratch));
        ::unlinkat(m_folder.descriptor(), scratch.c_str(), 0);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Lock::atName(int fd) const
{
    struct stat mine, now;
    return ::fstat(fd, &mine) == 0 && m_folder.look(m_name, now) && sameNode(now, mine);
}

Lock::Step Lock::holdByName(int made, std::string& reason)
{
    const int dir = m_folder.descriptor();
    const int fd = ::openat(dir, m_name.c_str(), O_RDWR | kOpenFlags);
    if (fd < 0 && errno != ENOENT)
    {
        const int error = errno;
        ::close(made);
        errno = error;
        reason = failure("the lock file cannot be opened:", m_folder.pathOf(m_name));
        return Step::Failed;
    }
    struct stat mine, found;
    if (fd < 0 || ::fstat(made, &mine) != 0 || ::fstat(fd, &found) != 0 || !sameNode(mine, found))
    {
        // Something else stands at the name than the file just put there.
        if (fd >= 0)
            ::close(fd);
        ::close(made);
        return Step::Stray;
    }
    // The scratch name's descriptor lets go; the one by the name takes the
    // lock. A taker that came in between holds it now: the next look finds
    // its lock busy.
    ::close(made);
    const Step step = lockAtName(fd, reason);
    if (step == Step::Held)
        m_fd = fd;
    return step == Step::Busy ? Step::Again : step;
}

Lock::Step Lock::lockAtName(int fd, std::string& reason, int readOnly, std::string* holder) const
{
    const std::string path = m_folder.pathOf(m_name);
    const auto busy = [&] {
        if (holder)
            *holder = holderOf(fd);
        ::close(fd);
        return Step::Busy;
    };
    if ((readOnly ? lockWholeForReading(fd) : lockWhole(fd)) != 0)
    {
        const int error = errno;
        if (isBusyError(error))
            return busy();
        ::close(fd);
        errno = error;
        reason = failure("the lock file cannot be locked:", path);
        return Step::Failed;
    }
    if (readOnly && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        // Another taker is taking it over.
        if (error == EWOULDBLOCK || error == EINTR)
            return busy();
        ::close(fd);
        reason = "the lock file \"" + path + "\" was left by a save that no longer runs, and this user cannot "
                 "take it over (" + std::strerror(readOnly) + "); no save holds it, so removing it is safe";
        return Step::Failed;
    }
    // The file locked must still be the one at the name: a holder that let
    // go removed it, and a new one may stand there now.
    if (!atName(fd))
    {
        ::close(fd);
        return Step::Stray;
    }
    return Step::Held;
}

Lock::Step Lock::placeNew(bool& noRenameFlags, std::string& reason)
{
    const int dir = m_folder.descriptor();
    const std::string path = m_folder.pathOf(m_name);
    if (!noRenameFlags)
    {
        std::string scratch;
        const int made = makeOwn(scratch, reason);
        if (made < 0)
            return Step::Failed;
        if (gCalls->renameNoReplace(dir, scratch.c_str(), m_name.c_str()) == 0)
            return holdByName(made, reason);
        const int error = errno;
        ::unlinkat(dir, scratch.c_str(), 0);
        ::close(made);
        if (error == EEXIST)
            return Step::Again;
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        {
            errno = error;
            reason = failure("the lock file cannot be made:", path);
            return Step::Failed;
        }
        noRenameFlags = true;
    }
    // No moving a file only where none stands here: the lock file is made
    // at its own name, only where none stands, and locked at once. A taker
    // that finds it in the moment between sees a lock file no one holds and
    // takes it over; this one then looks again.
    const int fd = gCalls->createOnly(dir, m_name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (fd < 0)
    {
        const int error = errno;
        if (error == EEXIST)
            return Step::Again;
        if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
            reason = "the file system of \"" + m_folder.path() +
                     "\" can neither move a file only to a name where none stands nor make one only there (" +
                     std::strerror(error) + "), so the lock file \"" + path +
                     "\" that keeps two saves apart cannot be made, and no save can be made safe there";
        else
            reason = failure("the lock file cannot be made:", path);
        return Step::Failed;
    }
    if (const Step step = lockAtName(fd, reason); step != Step::Held)
        return step == Step::Busy ? Step::Again : step;
    const std::string text = ownText();
    if (!RegularFile::writeAll(fd, text.data(), text.size()))
    {
        reason = failure("the lock file cannot be made:", path);
        ::unlinkat(dir, m_name.c_str(), 0);
        ::close(fd);
        return Step::Failed;
    }
    m_fd = fd;
    return Step::Held;
}

Lock::Step Lock::lockLeft(const struct stat& seen, int& fd, int& readOnly, std::string& holder,
                          std::string& reason) const
{
    const int dir = m_folder.descriptor();
    const std::string path = m_folder.pathOf(m_name);
    // Opened for writing so that it can be locked.
    fd = ::openat(dir, m_name.c_str(), O_RDWR | kOpenFlags);
    readOnly = 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    {
        // Another user's: locked for reading, which no holder's lock lets
        // through, and with flock, which keeps other takers of that kind
        // out.
        readOnly = errno;
        fd = ::openat(dir, m_name.c_str(), O_RDONLY | kOpenFlags);
    }
    if (fd < 0)
    {
        if (errno == ENOENT)
            return Step::Again;
        reason = failure("the lock file cannot be opened:", path);
        return Step::Failed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !sameNode(info, seen))
    {
        // Replaced between the look and the open.
        ::close(fd);
        return Step::Again;
    }
    const Step step = lockAtName(fd, reason, readOnly, &holder);
    if (step != Step::Held)
        fd = -1;
    // A file that is no longer at the name went with a holder that let go.
    return step == Step::Stray ? Step::Again : step;
}

Lock::Step Lock::takeOver(int left, int readOnly, std::string& reason)
{
    const int dir = m_folder.descriptor();
    std::string scratch;
    const int mine = makeOwn(scratch, reason);
    if (mine < 0)
    {
        ::close(left);
        return Step::Failed;
    }
    if (gCalls->renameOver(dir, scratch.c_str(), m_name.c_str()) != 0)
    {
        const int error = errno;
        ::unlinkat(dir, scratch.c_str(), 0);
        ::close(mine);
        ::close(left);
        errno = error;
        reason = failure("the lock file cannot be put in place:", m_folder.pathOf(m_name));
        if (readOnly)
            reason += "; it was left by a save that no longer runs and no save holds it, so removing it is safe";
        return Step::Failed;
    }
    ::close(left);
    return holdByName(mine, reason);
}

Lock::Result Lock::take(const std::string& projectPath, int waitMs, std::string& holder, std::string& reason)
{
    release();
    const std::string path = lockPathFor(projectPath);
    if (!m_folder.open(folderPart(path), reason, nullptr, true))
        return Result::Failed;
    m_name = namePart(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool noRenameFlags = false;
    int strays = 0;
    for (;;)
    {
        if (!allowed("lock"))
        {
            reason = failure("the lock file cannot be made:", path);
            return Result::Failed;
        }
        if (strays > kMostStrays && std::chrono::steady_clock::now() >= deadline)
        {
            reason = "the lock file \"" + path + "\" cannot be made sure: the file at its name keeps being another "
                     "than the one locked, so no save can be made safe there";
            return Result::Failed;
        }
        Step step;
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
            step = placeNew(noRenameFlags, reason);
        }
        else if (S_ISLNK(seen.st_mode))
        {
            reason = "the lock file \"" + path + "\" is a symbolic link";
            return Result::Failed;
        }
        else if (!S_ISREG(seen.st_mode))
        {
            reason = "the lock file \"" + path + "\" is no regular file";
            return Result::Failed;
        }
        else
        {
            // A lock file: held by a save, or left by one that was killed
            // (or another file's second name), which is taken over.
            int left = -1;
            int readOnly = 0;
            step = lockLeft(seen, left, readOnly, holder, reason);
            if (step == Step::Held)
                step = takeOver(left, readOnly, reason);
        }
        switch (step)
        {
        case Step::Held:
            removeStaleScratch();
            return Result::Held;
        case Step::Failed:
            return Result::Failed;
        case Step::Busy:
            if (std::chrono::steady_clock::now() >= deadline)
                return Result::Busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            break;
        case Step::Stray:
            ++strays;
            break;
        case Step::Again:
            break;
        }
    }
}

void Lock::removeStaleScratch() const
{
    const int dir = m_folder.descriptor();
    std::vector<std::string> names;
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries)
    {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const struct dirent* e = ::readdir(entries))
        if (isScratchOf(e->d_name, m_name))
            names.emplace_back(e->d_name);
    ::closedir(entries);
    for (const std::string& name : names)
    {
        struct stat seen, info;
        if (!m_folder.look(name, seen) || !S_ISREG(seen.st_mode) || seen.st_nlink != 1)
            continue;
        int fd = ::openat(dir, name.c_str(), O_RDWR | kOpenFlags);
        bool readOnly = false;
        if (fd < 0 && (errno == EACCES || errno == EPERM))
        {
            readOnly = true;
            fd = ::openat(dir, name.c_str(), O_RDONLY | kOpenFlags);
        }
        if (fd < 0)
            continue;
        // Its maker holds it from just after making it until it is in
        // place or gone: one that can be locked now has no maker at work,
        // when it holds the text its maker writes once it holds the lock,
        // or when no one has touched it for long.
        if (::fstat(fd, &info) == 0 && sameNode(info, seen) && info.st_nlink == 1 &&
            (readOnly ? lockWholeForReading(fd) : lockWhole(fd)) == 0 &&
            (holdsWholeText(fd) ||
             (info.st_size == 0 && static_cast<long long>(std::time(nullptr)) - info.st_mtime > kScratchAge)))
        {
            struct stat now;
            if (m_folder.look(name, now) && sameNode(now, info))
                ::unlinkat(dir, name.c_str(), 0);
        }
        ::close(fd);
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

bool Lock::isHeld(const std::string& projectPath)
{
    const int fd = ::open(lockPathFor(projectPath).c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        return false;
    struct flock lock = wholeFile();
    bool held = false;
#ifdef F_OFD_GETLK
    if (::fcntl(fd, F_OFD_GETLK, &lock) == 0)
        held = lock.l_type != F_UNLCK;
    else
#endif
    {
        lock = wholeFile();
        held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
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
