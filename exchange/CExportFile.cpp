/*
 * Gathers text and formatted numbers in one memory buffer and sends them to a temporary file,
 * which a rename finally puts in the target's place. A caller opens, writes through the chained
 * calls, then closes; each small write reserves room, fills it and commits the new end, and a full
 * buffer is flushed on the way. The writing calls return no errors: a failed write stays in
 * m_failed and m_error until close reports it and removes the temporary file. With no file open
 * they write nothing.
 */
#include "exchange/CExportFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/files/FileNameRefusal.h"

namespace
{
std::string& failureText()
{
    // One text per thread, so exports on different threads don't overwrite each other's reason; it
    // also outlives the CExportFile that set it.
    thread_local std::string text;
    return text;
}

// The file a path names: a symbolic link is followed, so the export writes
// through it rather than replacing the link.
std::string resolvedTarget(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string target(real);
    std::free(real);
    return target;
}

// Large enough that a file goes out in a few writes, small enough that a
// writer of a huge surface does not double its memory.
const std::size_t kBufferBytes = std::size_t(8) << 20;
} // namespace

CExportFile::CExportFile() = default;

CExportFile::~CExportFile()
{
    discard();
}

const std::string& CExportFile::lastFailure()
{
    return failureText();
}

void CExportFile::clearLastFailure()
{
    failureText().clear();
}

void CExportFile::fail(int error)
{
    // An error of 0 means no errno was recorded, so a general reason stands in for strerror's
    // text.
    failureText() = m_target + ": " + (error ? std::strerror(error) : "the file could not be written");
}

void CExportFile::discard()
{
    if (!m_file)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    ::unlink(m_temporary.c_str());
}

bool CExportFile::open(const std::string& path)
{
    // Opening again finishes a file still open and puts it in place, whereas the destructor
    // discards it.
    close();
    m_failed = false;
    m_fixedWritten = false;
    m_used = 0;
    m_error = 0;
    m_target = path;
    if (path.empty())
    {
        fail(ENOENT);
        return false;
    }
    m_target = resolvedTarget(path);
    // An existing target must be a file this process may write; it is only
    // replaced once the new content is complete.
    struct stat st;
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
    {
        fail(EISDIR);
        return false;
    }
    if (exists && ::access(m_target.c_str(), W_OK) != 0)
    {
        fail(errno);
        return false;
    }
    static unsigned counter = 0;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        m_temporary = m_target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // O_EXCL refuses a name already taken; only that case (EEXIST) tries the next counter
        // value, any other error ends the loop.
        fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        // The temporary name holds the target's whole name: a folder that
        // does not take it would not take the target's either.
        const int error = errno;
        const std::size_t slash = m_target.rfind('/');
        // The folder part of the target: "out.dxf" gives ".", "/out.dxf" gives "/" and
        // "/data/out.dxf" gives "/data".
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : m_target.substr(0, slash);
        const std::string probe = ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".name";
        if (FileNameRefusal::refusedIn(folder, error, probe))
            failureText() = m_target + ": the file system of its folder does not take this file name (" +
                            std::strerror(error) + ")";
        else
            fail(error);
        return false;
    }
    // The replacement keeps the permissions of the file it replaces.
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    m_file = ::fdopen(fd, "w");
    if (!m_file)
    {
        fail(errno);
        ::close(fd);
        ::unlink(m_temporary.c_str());
        return false;
    }
    if (!m_buffer)
    {
        // Allocated by the first successful open and kept for later ones on the same object.
        m_buffer.reset(new char[kBufferBytes]);
        m_capacity = kBufferBytes;
    }
    return true;
}

void CExportFile::flush()
{
    if (m_file && m_used > 0 && !m_failed)
    {
        if (std::fwrite(m_buffer.get(), 1, m_used, m_file) != m_used)
        {
            m_failed = true;
            m_error = errno;
        }
    }
    // Emptied after a failure too, so reserve still finds room; later bytes are dropped and
    // m_error keeps the first cause.
    m_used = 0;
}

bool CExportFile::close()
{
    if (!m_file)
        return false;
    flush();
    // fwrite may leave bytes in the C library's own buffer, so its errors can first show here;
    // errno is taken before fclose can change it.
    if (!m_failed && std::fflush(m_file) != 0)
    {
        m_failed = true;
        m_error = errno;
    }
    const bool closed = std::fclose(m_file) == 0;
    if (!closed && !m_failed)
        m_error = errno;
    m_file = nullptr;
    if (!closed || m_failed)
    {
        fail(m_error);
        ::unlink(m_temporary.c_str());
        return false;
    }
    // The rename must follow the successful close, since from here on the target's name shows the
    // new content. Both names lie in one folder, so the old file is replaced in a single step.
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
    {
        fail(errno);
        ::unlink(m_temporary.c_str());
        return false;
    }
    return true;
}

CExportFile& CExportFile::text(std::string_view s)
{
    if (!m_file)
        return *this;
    // Such a string would not fit even in an empty buffer. What is already buffered goes out first
    // to keep the order, then the string is written directly.
    if (s.size() > m_capacity)
    {
        flush();
        if (!m_failed && std::fwrite(s.data(), 1, s.size(), m_file) != s.size())
        {
            m_failed = true;
            m_error = errno;
        }
        return *this;
    }
    char* p = reserve(s.size());
    std::memcpy(p, s.data(), s.size());
    commit(p + s.size());
    return *this;
}

CExportFile& CExportFile::ch(char c)
{
    if (!m_file)
        return *this;
    char* p = reserve(1);
    *p = c;
    commit(p + 1);
    return *this;
}

CExportFile& CExportFile::line(std::string_view s)
{
    return text(s).newline();
}

CExportFile& CExportFile::fixed(double v, int decimals)
{
    m_fixedWritten = true;
    if (!m_file)
        return *this;
    commit(CFixedFormat::fixed(reserve(CFixedFormat::MAX_CHARS), v, decimals));
    return *this;
}

CExportFile& CExportFile::integer(long long v)
{
    if (!m_file)
        return *this;
    commit(CFixedFormat::integer(reserve(24), v));
    return *this;
}

CExportFile& CExportFile::hex(unsigned long long v)
{
    if (!m_file)
        return *this;
    commit(CFixedFormat::hex(reserve(24), v));
    return *this;
}

CExportFile& CExportFile::colour(float v)
{
    if (!m_file)
        return *this;
    char* p = reserve(CFixedFormat::MAX_CHARS);
    // A component of 0.5 goes out as "0.5" before the first fixed number and as "0.50000" after
    // it.
    commit(m_fixedWritten ? CFixedFormat::fixed(p, v, 5) : CFixedFormat::general(p, v));
    return *this;
}
