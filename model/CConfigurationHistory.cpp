// The project and import file histories behind the main frame's recent-file
// menus, and the main window's placement.
#include "model/CConfiguration.h"

#include <algorithm>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/orvex_viewerFrame.h"

namespace
{
// Index of the first entry naming the same file as path (names made absolute
// and normalised), or -1.
int findSameFile(const wxFileHistory& history, const wxString& path)
{
    const wxFileName wanted(path);
    for (size_t i = 0; i < history.GetCount(); ++i)
        if (wanted == wxFileName(history.GetHistoryFile(i)))
            return static_cast<int>(i);
    return -1;
}

// Index of the first entry whose text equals path exactly, or -1.
int findExact(const wxFileHistory& history, const wxString& path)
{
    for (size_t i = 0; i < history.GetCount(); ++i)
        if (history.GetHistoryFile(i) == path)
            return static_cast<int>(i);
    return -1;
}

bool askToClear(const wxString& question)
{
    return wxMessageBox(question, _("Confirm"), wxYES_NO | wxICON_QUESTION, nullptr) == wxYES;
}
} // namespace

void CConfiguration::deleteHistories()
{
    for (wxFileHistory** h : {&projectHistory, &importHistory})
    {
        if (!*h)
            continue;
        if (frame)
        {
            (*h)->RemoveMenu(*h == projectHistory ? frame->m_recentProjectsMenu : frame->m_recentImportMenu);
        }
        delete *h;
        *h = nullptr;
    }
}

void CConfiguration::createHistories()
{
    deleteHistories();
    const int capacity = std::max(1, std::min(maxFiles, static_cast<int>(MAX_MAX_FILES)));
    projectHistory = new wxFileHistory(static_cast<size_t>(capacity), PROJECT_HISTORY_ID_BASE);
    importHistory = new wxFileHistory(static_cast<size_t>(capacity), IMPORT_HISTORY_ID_BASE);
    if (frame)
    {
        if (frame->m_recentProjectsMenu)
            projectHistory->UseMenu(frame->m_recentProjectsMenu);
        if (frame->m_recentImportMenu)
            importHistory->UseMenu(frame->m_recentImportMenu);
    }
}

void CConfiguration::loadHistories()
{
    createHistories();
    importFlags.clear();
    wxFileConfig& c = *settingsFile;
    // The import history lives inside the project history's group.
    c.SetPath("/FileHistory/Projects");
    projectHistory->Load(c);
    c.SetPath("FileHistory/Meshes");
    importHistory->Load(c);
    c.SetPath("/");
    // Menus are filled by Load; items stay in step with the entries from now on.
    for (size_t k = 0; k < importHistory->GetCount(); ++k)
    {
        // An option whose key is missing reads as off.
        ImportFlags f;
        bool value = false;
        if (c.Read(wxString::Format("/FileHistory/Meshes/File%d/flipYZ", static_cast<int>(k)), &value))
            f.flipYZ = value;
        value = false;
        if (c.Read(wxString::Format("/FileHistory/Meshes/File%d/corrNorm", static_cast<int>(k)), &value))
            f.corrNorm = value;
        importFlags.push_back(f);
    }
    if (frame)
    {
        frame->RemoveMissingHistoryFiles();
        frame->ConnectHistoryItems(1);
        frame->ConnectHistoryItems(2);
    }
}

void CConfiguration::saveHistories()
{
    wxFileConfig& c = *settingsFile;
    // Settings that were never loaded still write their (empty) histories.
    if (!projectHistory || !importHistory)
        createHistories();
    c.SetPath("/FileHistory/Projects");
    projectHistory->Save(c);
    c.SetPath("FileHistory/Meshes");
    importHistory->Save(c);
    c.SetPath("/");
    for (size_t k = 0; k < importFlags.size(); ++k)
    {
        c.Write(wxString::Format("/FileHistory/Meshes/File%d/flipYZ", static_cast<int>(k)), importFlags[k].flipYZ);
        c.Write(wxString::Format("/FileHistory/Meshes/File%d/corrNorm", static_cast<int>(k)), importFlags[k].corrNorm);
    }
}

void CConfiguration::addProjectToHistory(const wxString& path)
{
    if (!projectHistory)
        createHistories();
    // The file history moves an entry naming the same file to the front and
    // drops the oldest entry of a full history.
    projectHistory->AddFileToHistory(path);
}

void CConfiguration::removeProjectFromHistory(const wxString& path)
{
    if (!projectHistory)
        return;
    const int i = findExact(*projectHistory, path);
    if (i >= 0)
        projectHistory->RemoveFileFromHistory(static_cast<size_t>(i));
}

void CConfiguration::addImportToHistory(const wxString& path, bool flipYZ, bool corrNorm)
{
    if (!importHistory)
        createHistories();
    importFlags.resize(importHistory->GetCount());
    const int existing = findSameFile(*importHistory, path);
    if (existing >= 0)
    {
        importHistory->RemoveFileFromHistory(static_cast<size_t>(existing));
        importFlags.erase(importFlags.begin() + existing);
    }
    // A full history drops its oldest entry with its options.
    if (importHistory->GetCount() >= static_cast<size_t>(importHistory->GetMaxFiles()) && !importFlags.empty())
        importFlags.pop_back();
    importHistory->AddFileToHistory(path);
    ImportFlags f;
    f.flipYZ = flipYZ;
    f.corrNorm = corrNorm;
    importFlags.insert(importFlags.begin(), f);
}

void CConfiguration::removeImportFromHistory(const wxString& path)
{
    if (!importHistory)
        return;
    const int i = findExact(*importHistory, path);
    if (i < 0)
        return;
    importHistory->RemoveFileFromHistory(static_cast<size_t>(i));
    if (static_cast<size_t>(i) < importFlags.size())
        importFlags.erase(importFlags.begin() + i);
    if (importHistory->GetCount() == 0)
        importFlags.clear();
}

bool CConfiguration::clearProjectHistory()
{
    if (!projectHistory || projectHistory->GetCount() == 0)
        return false;
    if (!askToClear(_("Clear the project file history?")))
        return false;
    while (projectHistory->GetCount() > 0)
        projectHistory->RemoveFileFromHistory(0);
    return true;
}

bool CConfiguration::clearImportHistory()
{
    if (!importHistory || importHistory->GetCount() == 0)
        return false;
    if (!askToClear(_("Clear the import file history?")))
        return false;
    while (importHistory->GetCount() > 0)
        importHistory->RemoveFileFromHistory(0);
    importFlags.clear();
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
    if (!frame)
        return;
    // A minimised window keeps the placement it had when it was loaded.
    if (!frame->IsIconized())
    {
        const wxPoint pos = frame->GetPosition();
        const wxSize size = frame->GetSize();
        wndPosX = pos.x;
        wndPosY = pos.y;
        wndDimW = size.x;
        wndDimH = size.y;
    }
    wndMax = frame->IsMaximized();
}

void CConfiguration::applyWindowLayout()
{
    if (!frame)
        return;
    frame->Move(wndPosX, wndPosY);
    frame->SetSize(wndDimW, wndDimH);
    frame->Maximize(wndMax);
    frame->UpdateToolbarsMenu();
    frame->UpdateWindowsMenu();
    frame->Layout();
}
