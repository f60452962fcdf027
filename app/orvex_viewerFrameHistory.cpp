// The recent-projects and recent-imports menus of the main frame. Entry k of a
// history has the menu identifier base + k; handlers take the entry index from
// the identifier, not from a menu position.
#include "app/orvex_viewerFrame.h"

#include <wx/filehistory.h>
#include <wx/filename.h>

#include "model/CConfiguration.h"

void orvex_viewerFrame::RemoveMissingHistoryFiles()
{
    if (!m_config)
        return;
    if (wxFileHistory* h = m_config->projectHistory)
    {
        // A removal moves the next entry up to the same index.
        for (size_t i = 0; i < h->GetCount();)
        {
            const wxString path = h->GetHistoryFile(i);
            if (wxFileName::FileExists(path))
                ++i;
            else
                m_config->removeProjectFromHistory(path);
        }
    }
    if (wxFileHistory* h = m_config->importHistory)
    {
        for (size_t i = 0; i < h->GetCount();)
        {
            const wxString path = h->GetHistoryFile(i);
            if (wxFileName::FileExists(path))
                ++i;
            else
                m_config->removeImportFromHistory(path);
        }
    }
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
    if (!m_config || !m_config->projectHistory)
        return;
    const int index = event.GetId() - CConfiguration::PROJECT_HISTORY_ID_BASE;
    if (index < 0 || index >= static_cast<int>(m_config->projectHistory->GetCount()))
        return;
    OpenProject(m_config->projectHistory->GetHistoryFile(static_cast<size_t>(index)));
}

void orvex_viewerFrame::OnRecentImportSelected(wxCommandEvent& event)
{
    if (!m_config || !m_config->importHistory)
        return;
    const int index = event.GetId() - CConfiguration::IMPORT_HISTORY_ID_BASE;
    if (index < 0 || index >= static_cast<int>(m_config->importHistory->GetCount()))
        return;
    const wxString path = m_config->importHistory->GetHistoryFile(static_cast<size_t>(index));
    const ImportFlags flags = m_config->getImportFlags(index);
    ImportFile(path, flags.flipYZ, flags.corrNorm);
    SetModified(true);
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
    SetModified(true);
}
