// Project commands of the main frame: empty, open, save, import, export,
// cleaning and quit.
#include "app/orvex_viewerFrame.h"

void orvex_viewerFrame::OnQuit(wxCommandEvent&)
{
    // A close request; nothing vetoes it and unsaved changes are not asked about.
    Close();
}

// Bound now; the project file, import, export and cleaning work fills them in.
void orvex_viewerFrame::OnEmptyProjectSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnOpenProjectSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnSaveProjectSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnSaveProjectAsSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnImportSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnExportGeologySelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnExportBoreholesSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnExportCrossSectionsSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnExportU3DSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnMeshCleaningSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnEmptyProjectToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnOpenProjectToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnSaveProjectToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnSaveProjectAsToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OpenProject(const wxString&) {}
int orvex_viewerFrame::ImportFile(const wxString&, bool, bool) { return -1; }
void orvex_viewerFrame::CopyCoordinateOffset() {}
void orvex_viewerFrame::SavePerspectives(wxString& main, wxString& borehole, wxString& section)
{
    main = m_auiManager->SavePerspective();
    borehole.clear();
    section.clear();
}
void orvex_viewerFrame::LoadPerspectives(const wxString& main, const wxString&, const wxString&)
{
    m_auiManager->LoadPerspective(main, true);
    UpdateToolbarsMenu();
    UpdateWindowsMenu();
}
