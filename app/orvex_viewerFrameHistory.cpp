// The recent-projects and recent-imports menus of the main frame. Entry k of a
// history has the menu identifier base + k; handlers take the entry index from
// the identifier, not from a menu position.
#include "app/orvex_viewerFrame.h"

#include <functional>

#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>

#include "model/CConfiguration.h"

namespace
{
// Makes the menu history show exactly the entries of the list, in order
// (duplicates included, so entry k keeps the identifier base + k).
void mirrorHistory(wxFileHistory& menuHistory, const CFileHistory& list)
{
    while (menuHistory.GetCount() > 0)
        menuHistory.RemoveFileFromHistory(0);
    if (list.getCount() == 0)
        return;
    wxMemoryInputStream empty("", 0);
    wxFileConfig entries(empty);
    for (size_t i = 0; i < list.getCount(); ++i)
        entries.Write(wxString::Format(wxS("file%d"), static_cast<int>(i + 1)), list.getFile(i));
    menuHistory.Load(entries);
}

// A menu history of the list's capacity attached to the menu; replaced when
// the capacity changed.
void ensureMenuHistory(std::unique_ptr<wxFileHistory>& menuHistory, int capacity, int idBase, wxMenu* menu)
{
    if (menuHistory && menuHistory->GetMaxFiles() == capacity)
        return;
    if (menuHistory)
    {
        while (menuHistory->GetCount() > 0)
            menuHistory->RemoveFileFromHistory(0);
        if (menu)
            menuHistory->RemoveMenu(menu);
    }
    menuHistory = std::make_unique<wxFileHistory>(static_cast<size_t>(capacity), idBase);
    if (menu)
        menuHistory->UseMenu(menu);
}
} // namespace

void orvex_viewerFrame::LinkConfiguration()
{
    if (!m_config)
        return;
    CConfiguration::Links& links = m_config->links;
    links.historiesChanged = [this] { UpdateHistoryMenus(); };
    links.historiesLoaded = [this] {
        RemoveMissingHistoryFiles();
        ConnectHistoryItems(1);
        ConnectHistoryItems(2);
    };
    links.confirm = [](const wxString& question) {
        return wxMessageBox(question, _("Confirm"), wxYES_NO | wxICON_QUESTION, nullptr) == wxYES;
    };
    links.storeWindowLayout = [this](CConfiguration& config) { StoreWindowPlacement(config); };
    links.applyWindowLayout = [this](const CConfiguration& config) { ApplyWindowPlacement(config); };
}

void orvex_viewerFrame::UpdateHistoryMenus()
{
    if (!m_config)
        return;
    ensureMenuHistory(m_projectHistoryMenu, m_config->projectHistory.getMaxFiles(),
                      CConfiguration::PROJECT_HISTORY_ID_BASE, m_recentProjectsMenu);
    ensureMenuHistory(m_importHistoryMenu, m_config->importHistory.getMaxFiles(),
                      CConfiguration::IMPORT_HISTORY_ID_BASE, m_recentImportMenu);
    mirrorHistory(*m_projectHistoryMenu, m_config->projectHistory);
    mirrorHistory(*m_importHistoryMenu, m_config->importHistory);
}

void orvex_viewerFrame::RemoveMissingHistoryFiles()
{
    if (!m_config)
        return;
    // A removal moves the next entry up to the same index.
    auto dropMissing = [](const CFileHistory& list, const std::function<void(const wxString&)>& remove) {
        for (size_t i = 0; i < list.getCount();)
        {
            const wxString path = list.getFile(i);
            if (wxFileName::FileExists(path))
                ++i;
            else
                remove(path);
        }
    };
    dropMissing(m_config->projectHistory, [this](const wxString& path) { m_config->removeProjectFromHistory(path); });
    dropMissing(m_config->importHistory, [this](const wxString& path) { m_config->removeImportFromHistory(path); });
}

void orvex_viewerFrame::ConnectHistoryItems(int which)
{
    // The whole identifier range of a history is bound once, so entries the
    // history adds later react as well.
    const int count = CConfiguration::MAX_MAX_FILES;
    if (which == 1)
    {
        if (m_projectHistoryBound)
            return;
        Bind(wxEVT_MENU, &orvex_viewerFrame::OnRecentProjectSelected, this, CConfiguration::PROJECT_HISTORY_ID_BASE,
             CConfiguration::PROJECT_HISTORY_ID_BASE + count - 1);
        m_projectHistoryBound = true;
    }
    else
    {
        if (m_importHistoryBound)
            return;
        Bind(wxEVT_MENU, &orvex_viewerFrame::OnRecentImportSelected, this, CConfiguration::IMPORT_HISTORY_ID_BASE,
             CConfiguration::IMPORT_HISTORY_ID_BASE + count - 1);
        m_importHistoryBound = true;
    }
}

void orvex_viewerFrame::OnRecentProjectSelected(wxCommandEvent& event)
{
    if (!m_config)
        return;
    const int index = event.GetId() - CConfiguration::PROJECT_HISTORY_ID_BASE;
    if (index < 0 || index >= static_cast<int>(m_config->projectHistory.getCount()))
        return;
    OpenProject(m_config->projectHistory.getFile(static_cast<size_t>(index)));
}

void orvex_viewerFrame::OnRecentImportSelected(wxCommandEvent& event)
{
    if (!m_config)
        return;
    const int index = event.GetId() - CConfiguration::IMPORT_HISTORY_ID_BASE;
    if (index < 0 || index >= static_cast<int>(m_config->importHistory.getCount()))
        return;
    const wxString path = m_config->importHistory.getFile(static_cast<size_t>(index));
    const ImportFlags flags = m_config->getImportFlags(index);
    ImportFile(path, flags.flipYZ, flags.corrNorm);
}

void orvex_viewerFrame::OnClearHistorySelected(wxCommandEvent& event)
{
    wxMenu* menu = nullptr;
    bool cleared = false;
    if (m_config && event.GetId() == ID_CLEARPROJECTHISTORYITEM)
    {
        cleared = m_config->clearProjectHistory();
        menu = m_recentProjectsMenu;
    }
    else if (m_config && event.GetId() == ID_CLEARIMPORTHISTORYITEM)
    {
        cleared = m_config->clearImportHistory();
        menu = m_recentImportMenu;
    }
    if (cleared && menu)
    {
        // Whatever still stands behind "Clear" goes too.
        while (menu->GetMenuItemCount() > 1)
            menu->Destroy(menu->FindItemByPosition(menu->GetMenuItemCount() - 1));
    }
}
