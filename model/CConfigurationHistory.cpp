// The project and import file histories behind the main frame's recent-file
// menus, and the main window's placement. The lists live here; the frame
// shows them (links.historiesChanged) and asks the questions (links.confirm).
#include "model/CConfiguration.h"

#include <algorithm>
#include <wx/fileconf.h>
#include <wx/intl.h>

namespace
{
bool askToClear(const CConfiguration::Links& links, const wxString& question)
{
    // Without a way to ask, nothing is cleared.
    return links.confirm && links.confirm(question);
}
} // namespace

void CConfiguration::notifyHistoriesChanged()
{
    if (links.historiesChanged)
        links.historiesChanged();
}

void CConfiguration::createHistories()
{
    const int capacity = std::max(1, std::min(maxFiles, static_cast<int>(MAX_MAX_FILES)));
    projectHistory.reset(capacity);
    importHistory.reset(capacity);
    m_historiesCreated = true;
    notifyHistoriesChanged();
}

void CConfiguration::ensureHistories()
{
    if (!m_historiesCreated)
        createHistories();
}

void CConfiguration::loadHistories()
{
    createHistories();
    importFlags.clear();
    wxFileConfig& c = *settingsFile;
    // The import history lives inside the project history's group.
    c.SetPath(wxS("/FileHistory/Projects"));
    projectHistory.load(c);
    c.SetPath(wxS("FileHistory/Meshes"));
    importHistory.load(c);
    c.SetPath(wxS("/"));
    for (size_t k = 0; k < importHistory.getCount(); ++k)
    {
        // An option whose key is missing reads as off.
        ImportFlags f;
        bool value = false;
        if (c.Read(wxString::Format(wxS("/FileHistory/Meshes/File%d/flipYZ"), static_cast<int>(k)), &value))
            f.flipYZ = value;
        value = false;
        if (c.Read(wxString::Format(wxS("/FileHistory/Meshes/File%d/corrNorm"), static_cast<int>(k)), &value))
            f.corrNorm = value;
        importFlags.push_back(f);
    }
    notifyHistoriesChanged();
    if (links.historiesLoaded)
        links.historiesLoaded();
}

void CConfiguration::saveHistories()
{
    // Settings that were never loaded still write their (empty) histories.
    ensureHistories();
    wxFileConfig& c = *settingsFile;
    c.SetPath(wxS("/FileHistory/Projects"));
    projectHistory.save(c);
    c.SetPath(wxS("FileHistory/Meshes"));
    importHistory.save(c);
    c.SetPath(wxS("/"));
    for (size_t k = 0; k < importFlags.size(); ++k)
    {
        c.Write(wxString::Format(wxS("/FileHistory/Meshes/File%d/flipYZ"), static_cast<int>(k)), importFlags[k].flipYZ);
        c.Write(wxString::Format(wxS("/FileHistory/Meshes/File%d/corrNorm"), static_cast<int>(k)), importFlags[k].corrNorm);
    }
}

void CConfiguration::addProjectToHistory(const wxString& path)
{
    // An entry naming the same file moves to the front; a full history drops
    // its oldest entry.
    ensureHistories();
    projectHistory.addFile(path);
    notifyHistoriesChanged();
}

void CConfiguration::removeProjectFromHistory(const wxString& path)
{
    const int i = projectHistory.findExact(path);
    if (i < 0)
        return;
    projectHistory.removeFile(static_cast<size_t>(i));
    notifyHistoriesChanged();
}

void CConfiguration::addImportToHistory(const wxString& path, bool flipYZ, bool corrNorm)
{
    ensureHistories();
    importFlags.resize(importHistory.getCount());
    const int existing = importHistory.findSameFile(path);
    if (existing >= 0)
    {
        importHistory.removeFile(static_cast<size_t>(existing));
        importFlags.erase(importFlags.begin() + existing);
    }
    // A full history drops its oldest entry with its options.
    if (importHistory.getCount() >= static_cast<size_t>(importHistory.getMaxFiles()) && !importFlags.empty())
        importFlags.pop_back();
    importHistory.addFile(path);
    ImportFlags f;
    f.flipYZ = flipYZ;
    f.corrNorm = corrNorm;
    importFlags.insert(importFlags.begin(), f);
    notifyHistoriesChanged();
}

void CConfiguration::removeImportFromHistory(const wxString& path)
{
    const int i = importHistory.findExact(path);
    if (i < 0)
        return;
    importHistory.removeFile(static_cast<size_t>(i));
    if (static_cast<size_t>(i) < importFlags.size())
        importFlags.erase(importFlags.begin() + i);
    if (importHistory.getCount() == 0)
        importFlags.clear();
    notifyHistoriesChanged();
}

bool CConfiguration::clearProjectHistory()
{
    if (projectHistory.getCount() == 0)
        return false;
    if (!askToClear(links, _("Clear the project file history?")))
        return false;
    projectHistory.clear();
    notifyHistoriesChanged();
    return true;
}

bool CConfiguration::clearImportHistory()
{
    if (importHistory.getCount() == 0)
        return false;
    if (!askToClear(links, _("Clear the import file history?")))
        return false;
    importHistory.clear();
    importFlags.clear();
    notifyHistoriesChanged();
    return true;
}

ImportFlags CConfiguration::getImportFlags(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= importFlags.size())
        return ImportFlags();
    return importFlags[static_cast<size_t>(index)];
}

void CConfiguration::storeWindowLayout()
{
    if (links.storeWindowLayout)
        links.storeWindowLayout(*this);
}

void CConfiguration::applyWindowLayout()
{
    if (links.applyWindowLayout)
        links.applyWindowLayout(*this);
}
