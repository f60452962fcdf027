#pragma once

#include <vector>

#include <wx/string.h>

class wxConfigBase;

// A list of recently used files, newest first, of at most maxFiles entries,
// kept in the settings file as "file1", "file2", ... in the group the
// settings object is set to. The main frame shows it in a recent-file menu;
// the list itself needs no GUI.
class CFileHistory
{
public:
    explicit CFileHistory(int maxFiles = 10);

    // Empties the list and sets its capacity (at least 1).
    void reset(int maxFiles);
    int getMaxFiles() const { return m_maxFiles; }
    size_t getCount() const { return m_files.size(); }
    // Entry i (0 = newest); empty outside the list.
    wxString getFile(size_t i) const;
    const std::vector<wxString>& getFiles() const { return m_files; }

    // Puts the path at the front: an entry naming the same file (paths made
    // absolute and normalised) moves there, else a full list drops its
    // oldest entry first.
    void addFile(const wxString& path);
    // Removes entry i; nothing outside the list.
    void removeFile(size_t i);
    // Index of the first entry whose text equals path exactly, or -1.
    int findExact(const wxString& path) const;
    // Index of the first entry naming the same file as path, or -1.
    int findSameFile(const wxString& path) const;
    void clear() { m_files.clear(); }

    // Reads "file1", "file2", ... from the config's current group until a
    // key is missing or empty or the list is full (the list is replaced).
    void load(const wxConfigBase& config);
    // Writes "file1" .. "file<maxFiles>", entries past the list as empty text.
    void save(wxConfigBase& config) const;

private:
    std::vector<wxString> m_files;
    int m_maxFiles = 10;
};
