#include "exchange/CExportFile.h"

#include <cstring>

namespace
{
// Large enough that a file goes out in a few writes, small enough that a
// writer of a huge surface does not double its memory.
const std::size_t kBufferBytes = std::size_t(8) << 20;
} // namespace

CExportFile::CExportFile() = default;

CExportFile::~CExportFile()
{
    close();
}

bool CExportFile::open(const std::string& path)
{
    close();
    m_failed = false;
    m_fixedWritten = false;
    m_used = 0;
    if (path.empty())
        return false;
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file)
        return false;
    if (!m_buffer)
    {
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
            m_failed = true;
    }
    m_used = 0;
}

bool CExportFile::close()
{
    if (!m_file)
        return false;
    flush();
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return closed && !m_failed;
}

CExportFile& CExportFile::text(std::string_view s)
{
    if (!m_file)
        return *this;
    if (s.size() > m_capacity)
    {
        flush();
        if (!m_failed && std::fwrite(s.data(), 1, s.size(), m_file) != s.size())
            m_failed = true;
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
    commit(m_fixedWritten ? CFixedFormat::fixed(p, v, 5) : CFixedFormat::general(p, v));
    return *this;
}
