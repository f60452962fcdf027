/*
 * Keeps recently used paths in a vector, newest first, and copies them to and from numbered config
 * keys. Adding a path removes an entry for the same file, trims the list and inserts at the front,
 * so the size stays within the capacity that reset keeps at 1 or more.
 */
#include "model/CFileHistory.h"

#include <algorithm>

#include <wx/confbase.h>
#include <wx/filename.h>

namespace
{
// Keys count from 1: index 0 is "file1".
wxString key(size_t i)
{
    return wxString::Format(wxS("file%d"), static_cast<int>(i + 1));
}
} // namespace

CFileHistory::CFileHistory(int maxFiles)
{
    reset(maxFiles);
}

void CFileHistory::reset(int maxFiles)
{
    m_files.clear();
    m_maxFiles = std::max(1, maxFiles);
}

wxString CFileHistory::getFile(size_t i) const
{
    return i < m_files.size() ? m_files[i] : wxString();
}

void CFileHistory::addFile(const wxString& path)
{
    const int same = findSameFile(path);
    if (same >= 0)
        removeFile(static_cast<size_t>(same));
    // Makes room for the insert: with a capacity of 3, adding d to a, b, c gives d, a, b.
    if (m_files.size() >= static_cast<size_t>(m_maxFiles))
        m_files.resize(static_cast<size_t>(m_maxFiles) - 1);
    m_files.insert(m_files.begin(), path);
}

void CFileHistory::removeFile(size_t i)
{
    if (i < m_files.size())
        m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(i));
}

int CFileHistory::findExact(const wxString& path) const
{
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i] == path)
            return static_cast<int>(i);
    return -1;
}

int CFileHistory::findSameFile(const wxString& path) const
{
    const wxFileName wanted(path);
    for (size_t i = 0; i < m_files.size(); ++i)
        if (wanted == wxFileName(m_files[i]))
            return static_cast<int>(i);
    return -1;
}

void CFileHistory::load(const wxConfigBase& config)
{
    m_files.clear();
    wxString file;
    while (m_files.size() < static_cast<size_t>(m_maxFiles) && config.Read(key(m_files.size()), &file) &&
           !file.empty())
    {
        m_files.push_back(file);
        file.clear();
    }
}

void CFileHistory::save(wxConfigBase& config) const
{
    // Writes every slot, so entries saved earlier by a longer list do not return on load.
    for (size_t i = 0; i < static_cast<size_t>(m_maxFiles); ++i)
        config.Write(key(i), i < m_files.size() ? m_files[i] : wxString());
}
