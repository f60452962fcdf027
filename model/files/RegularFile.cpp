#include "model/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/files/HugePages.h"

namespace RegularFile
{
namespace
{
// read() that starts again when a signal interrupts it.
ssize_t readRetrying(int fd, void* buffer, std::size_t size)
{
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// open() that also gives back what the open descriptor's fstat found.
int openChecked(const std::string& path, struct stat& info, std::string& reason)
{
    // Non-blocking, so that opening a FIFO returns at once instead of
    // waiting for a writer; the type is checked on the open descriptor, so
    // nothing can be swapped in between a check and the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        reason = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return -1;
    }
    if (::fstat(fd, &info) != 0)
    {
        reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode))
    {
        reason = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Opens the regular file and answers its descriptor (or -1, with reason
// set) and its size when it was opened.
int openSized(const std::string& path, std::uint64_t& size, std::string& reason)
{
    struct stat info;
    const int fd = openChecked(path, info, reason);
    if (fd < 0)
        return -1;
    if (info.st_size < 0)
    {
        reason = "it cannot be read";
        ::close(fd);
        return -1;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}
} // namespace

int open(const std::string& path, std::string& reason)
{
    struct stat info;
    return openChecked(path, info, reason);
}

bool read(const std::string& path, std::string& bytes, std::string& reason, std::size_t maxBytes)
{
    std::uint64_t fileSize = 0;
    const int fd = openSized(path, fileSize, reason);
    if (fd < 0)
        return false;
    const bool ok = readOpened(fd, fileSize, bytes, reason, maxBytes);
    ::close(fd);
    return ok;
}

bool readOpened(int fd, std::uint64_t fileSize, std::string& bytes, std::string& reason, std::size_t maxBytes)
{
    const auto tooLarge = [&]() {
        reason = "it is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    };
    if (fileSize > maxBytes)
        return tooLarge();

    std::string data;
    const std::size_t size = static_cast<std::size_t>(fileSize);
    try
    {
        data.reserve(size + 1);
        adviseHugePages(data.data(), size + 1);
        data.resize(size);
    }
    catch (const std::exception&)
    {
        reason = "it is too large to be held in memory";
        return false;
    }
    // The file may change while it is read: it is read up to its end,
    // whatever the size said.
    const auto failed = [&](int error) {
        reason = std::string("it cannot be read (") + std::strerror(error) + ")";
        return false;
    };
    std::size_t got = 0;
    while (got < size)
    {
        const ssize_t n = readRetrying(fd, &data[got], size - got);
        if (n < 0)
            return failed(errno);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got == size)
    {
        char more[65536];
        for (;;)
        {
            const ssize_t n = readRetrying(fd, more, sizeof more);
            if (n < 0)
                return failed(errno);
            if (n == 0)
                break;
            if (static_cast<std::size_t>(n) > maxBytes - got)
                return tooLarge();
            try
            {
                data.resize(got);
                data.append(more, static_cast<std::size_t>(n));
            }
            catch (const std::exception&)
            {
                reason = "it is too large to be held in memory";
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    data.resize(got);
    bytes.swap(data);
    return true;
}

namespace
{
// Closes a descriptor when it goes out of scope (also when a callback throws).
struct DescriptorGuard
{
    int fd;
    ~DescriptorGuard() { ::close(fd); }
};

} // namespace

bool readPrefix(const std::string& path, std::size_t maxBytes, std::string& bytes, std::uint64_t& size,
                std::string& reason)
{
    const int fd = openSized(path, size, reason);
    if (fd < 0)
        return false;
    const DescriptorGuard guard{fd};
    std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(size, maxBytes)), '\0');
    std::size_t got = 0;
    while (got < data.size())
    {
        const ssize_t n = readRetrying(fd, &data[got], data.size() - got);
        if (n < 0)
        {
            reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    bytes.swap(data);
    return true;
}

namespace
{

inline bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
} // namespace

bool readLinePieces(const std::string& path, std::size_t blockBytes, const LinePiece& piece, std::string& reason)
{
    std::uint64_t size = 0;
    const int fd = openSized(path, size, reason);
    if (fd < 0)
        return false;
    const DescriptorGuard guard{fd};
    // The buffer holds the bytes read but not yet handed on: at its start the
    // unfinished line of the previous read, then what the next read brings.
    std::vector<char> buffer(std::max<std::size_t>(blockBytes, 1));
    std::size_t held = 0;
    std::uint64_t offset = 0;
    for (;;)
    {
        // A line longer than the buffer: the buffer grows to hold it whole.
        if (held == buffer.size())
        {
            try
            {
                buffer.resize(buffer.size() * 2);
            }
            catch (const std::exception&)
            {
                reason = "one of its lines is too long to be held in memory";
                return false;
            }
        }
        const ssize_t n = readRetrying(fd, buffer.data() + held, buffer.size() - held);
        if (n < 0)
        {
            reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0)
        {
            if (held > 0)
                piece(buffer.data(), buffer.data() + held, offset, size);
            return true;
        }
        // Only the bytes just read can hold a line break: the ones held
        // before are the unfinished line that follows the last break.
        const std::size_t before = held;
        held += static_cast<std::size_t>(n);
        std::size_t cut = held;
        while (cut > before && !isLineBreak(buffer[cut - 1]))
            --cut;
        if (cut == before)
            continue;
        piece(buffer.data(), buffer.data() + cut, offset, size);
        std::memmove(buffer.data(), buffer.data() + cut, held - cut);
        offset += cut;
        held -= cut;
    }
}

std::uint64_t hashBytes(const char* data, std::size_t size, std::uint64_t seed)
{
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < size; ++i)
    {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

bool hashOpened(int fd, std::uint64_t maxBytes, std::uint64_t& size, std::uint64_t& hash, std::string& reason)
{
    std::uint64_t got = 0, h = kHashSeed;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = readRetrying(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0)
            break;
        if (static_cast<std::uint64_t>(n) > maxBytes - got)
        {
            reason = "it is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        h = hashBytes(buffer, static_cast<std::size_t>(n), h);
        got += static_cast<std::uint64_t>(n);
    }
    size = got;
    hash = h;
    return true;
}

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace
{
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

} // namespace

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool resolveLinks(const std::string& path, std::string& resolved, std::string& reason)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        {
            resolved = current;
            return true;
        }
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), &target[0], target.size());
        if (n < 0)
        {
            reason = "its link cannot be followed (" + systemReason(errno) + ")";
            return false;
        }
        if (static_cast<std::size_t>(n) >= target.size())
        {
            // The link changed while it was read; look again.
            continue;
        }
        target.resize(static_cast<std::size_t>(n));
        current = (!target.empty() && target[0] == '/') ? target : folderOf(current) + "/" + target;
    }
    reason = "its symbolic links form a loop";
    return false;
}

namespace
{
// The two steps of writeAtomically: stageWrite does everything but the final
// rename (the bytes wait in a temporary file beside the target), commitWrite
// renames the temporary file over the target, discardWrite removes it.
struct StagedWrite
{
    std::string temporary;  // "" when nothing is staged
    std::string target;
};

void discardWrite(StagedWrite& staged)
{
    if (!staged.temporary.empty())
        ::unlink(staged.temporary.c_str());
    staged.temporary.clear();
}

bool stageWrite(const std::string& path, const std::string& bytes, StagedWrite& staged, std::string& reason)
{
    staged = StagedWrite();
    std::string target;
    if (!resolveLinks(path, target, reason))
        return false;
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
    {
        reason = "a folder stands at that path";
        return false;
    }
    if (replacing && !S_ISREG(old.st_mode))
    {
        reason = "what stands at that path is not a regular file";
        return false;
    }

    // A fresh temporary file beside the target, so the final rename stays
    // within one file system and replaces the old file in one step. It is
    // private while it is written. Its name is kept short enough for any
    // file system whatever the target's length.
    const std::string folder = folderOf(target);
    const std::size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.size() > 200)
        base.resize(200);
    std::string tmpPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        tmpPath = folder + "/." + base + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
        {
            reason = "the file cannot be created in its folder (" + systemReason(errno) + ")";
            return false;
        }
    }
    if (fd < 0)
    {
        reason = "no temporary file could be created in its folder";
        return false;
    }
    const auto fail = [&](const std::string& what, int error) {
        reason = what + " (" + systemReason(error) + ")";
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmpPath.c_str());
        return false;
    };
    if (!writeAll(fd, bytes.data(), bytes.size()))
        return fail("writing the file failed", errno);
    if (replacing)
    {
        // Owner first: a change of owner may clear set-id bits of the mode.
        // The owner is kept where the saver may set it, else the group.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        {
            // Neither may be set: the file belongs to the saver.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail("the file's permissions cannot be kept", errno);
    }
    if (::fsync(fd) != 0)
        return fail("writing the file failed", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail("writing the file failed", errno);
    staged.temporary = tmpPath;
    staged.target = target;
    return true;
}

bool commitWrite(StagedWrite& staged, std::string& reason)
{
    if (staged.temporary.empty())
    {
        reason = "nothing was written";
        return false;
    }
    if (std::rename(staged.temporary.c_str(), staged.target.c_str()) != 0)
    {
        reason = "the old file cannot be replaced (" + systemReason(errno) + ")";
        discardWrite(staged);
        return false;
    }
    staged.temporary.clear();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folderOf(staged.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        if (::fsync(dir) != 0)
        {
            // The file is in place; only its durability is less certain.
        }
        ::close(dir);
    }
    return true;
}

} // namespace

bool writeAtomically(const std::string& path, const std::string& bytes, std::string& reason)
{
    StagedWrite staged;
    return stageWrite(path, bytes, staged, reason) && commitWrite(staged, reason);
}
} // namespace RegularFile
