// Project commands of the main frame: empty, open, save, import, export,
// cleaning and quit.
#include "app/orvex_viewerFrame.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "app/CObjectPanel.h"
#include "cleaning/dialogs/CCleanSelectionDlg.h"
#include "exchange/dialogs/CExportDlg.h"
#include "exchange/dialogs/CExportU3DDlg.h"
#include "exchange/dialogs/CImportDlg.h"
#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CCoordSysGrid.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CCrossSecViewWindow.h"
#include "model/CProgress.h"
#include "model/WxUtf8.h"

namespace
{
// A name typed without extension gets ".orvw": the data folder beside the
// file takes the name without extension, so a file named just so could
// never be written next to it.
wxString withProjectExtension(const wxString& path)
{
    wxFileName name(path);
    if (!name.HasExt())
        name.SetExt(wxS("orvw"));
    return name.GetFullPath();
}

// Save (askForName false: the stored path unless the project was never
// saved) and Save as (askForName true). True when the file was written.
bool saveProject(orvex_viewerFrame& frame, bool askForName)
{
    CProject& project = frame.Project();
    bool ok = false;
    wxString path;
    wxString reason;
    if (askForName || project.neverSaved)
    {
        wxFileDialog* dialog = frame.SaveDialog();
        if (dialog->ShowModal() != wxID_OK)
            return false;
        path = withProjectExtension(dialog->GetPath());
        ok = project.save(path, &reason);
    }
    else
    {
        path = toWx(project.path);
        ok = project.save(wxString(), &reason);
    }
    if (!ok)
    {
        // The flags and the title stay as they were; the user learns that
        // the work is not on disk, where and why (no reason: the user chose
        // not to overwrite).
        frame.UpdateTitle();
        if (!reason.empty())
            wxMessageBox(wxString::Format(_("The project could not be saved to \"%s\": %s."), path, reason),
                         _("Error"), wxOK | wxICON_ERROR, &frame);
        return false;
    }
    if (frame.Configuration())
        frame.Configuration()->addProjectToHistory(path);
    frame.ShowRecoveryNotice();
    frame.SetModified(false);
    // The name may have changed while the flag did not (an unchanged project
    // saved under a new name): the title shows the new name either way.
    frame.UpdateTitle();
    return true;
}

bool holdsObjects(const CObjects& objects)
{
    return !objects.meshes.empty() || !objects.grids.empty() || !objects.boreholes.empty() ||
           !objects.crossSections.empty();
}
} // namespace

void orvex_viewerFrame::OnQuit(wxCommandEvent&)
{
    // A close request, which asks about unsaved changes (OnClose).
    Close();
}

void orvex_viewerFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !ConfirmDiscardChanges())
    {
        event.Veto();
        return;
    }
    // The placement the user had is kept for the settings; hiding and
    // destroying the window do not count.
    m_closing = true;
    event.Skip();  // the default handler destroys the frame
}

bool orvex_viewerFrame::ConfirmDiscardChanges()
{
    // A new project that never held an object has nothing to lose; once
    // saved, any change counts (a camera or light the user made among them).
    if (!m_project.modified || (m_project.neverSaved && !holdsObjects(m_project.objects)))
        return true;
    const int answer = wxMessageBox(
        wxString::Format(_("The project \"%s\" has unsaved changes. Save them first?"),
                         toWx(m_project.name)),
        _("Confirm"), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxYES)
        return saveProject(*this, false);
    return answer == wxNO;
}

void orvex_viewerFrame::OnEmptyProjectSelected(wxCommandEvent&)
{
    if (!ConfirmDiscardChanges())
        return;
    if (wxMessageBox(_("Reset scene? All camera settings, surfaces etc. will be removed."), _("Confirm"),
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // The views empty themselves on the project's event.
    m_project.clear();
    HideViewerSidePanes(m_boreholeView);
    HideViewerSidePanes(m_crossSecView);
    for (const char* pane : {"SettingsPane", "StdCooGrdGizmoPane", "PositionPane", "CamEditPane", "LightEditPane",
                             "OffscreenRenderPane", "BoreholeViewPane", "CreateBoreholePane", "CoordSysGridPane",
                             "CreateCSPane", "CrossSecViewPane"})
    {
        wxAuiPaneInfo& info = m_auiManager->GetPane(toWx(pane));
        if (info.IsOk())
            info.Hide();
    }
    m_auiManager->Update();
    UpdateWindowsMenu();
}

void orvex_viewerFrame::OnEmptyProjectToolClicked(wxCommandEvent& event)
{
    OnEmptyProjectSelected(event);
}

void orvex_viewerFrame::OnOpenProjectSelected(wxCommandEvent&)
{
    wxFileDialog* dialog = OpenDialog();
    if (dialog->ShowModal() != wxID_OK)
        return;
    OpenProject(dialog->GetPath());
}

void orvex_viewerFrame::OnOpenProjectToolClicked(wxCommandEvent& event)
{
    OnOpenProjectSelected(event);
}

void orvex_viewerFrame::OpenProject(const wxString& path)
{
    if (!ConfirmDiscardChanges())
        return;
    // The views empty themselves and show what was read on the project's
    // events (the 3D view and the camera, light and grid panes too).
    CProgress::Task progress(toUtf8(wxString::Format(_("Opening %s"), wxFileName(path).GetFullName())));
    const bool ok = m_project.load(path);
    if (ok)
    {
        UpdateCoordSysToolbar();
        if (m_config)
            m_config->addProjectToHistory(path);
    }
    ShowRecoveryNotice();
}

void orvex_viewerFrame::ShowRecoveryNotice()
{
    // What settling an interrupted save did, or why it changed nothing.
    if (m_project.recoveryNotice.empty())
        return;
    const wxString text = toWx(m_project.recoveryNotice);
    m_project.recoveryNotice.clear();
    wxMessageBox(text, _("Interrupted save"),
                 wxOK | (m_project.noticeIsWarning ? wxICON_WARNING : wxICON_INFORMATION), this);
}

void orvex_viewerFrame::OnSaveProjectSelected(wxCommandEvent&)
{
    saveProject(*this, false);
}

void orvex_viewerFrame::OnSaveProjectToolClicked(wxCommandEvent&)
{
    saveProject(*this, false);
}

void orvex_viewerFrame::OnSaveProjectAsSelected(wxCommandEvent&)
{
    saveProject(*this, true);
}

void orvex_viewerFrame::OnSaveProjectAsToolClicked(wxCommandEvent&)
{
    saveProject(*this, true);
}

void orvex_viewerFrame::OnImportSelected(wxCommandEvent&)
{
    CImportDlg dialog(this, -1, wxDefaultPosition, wxDefaultSize);
    dialog.m_config = m_config;
    if (dialog.ShowModal() != wxID_OK)
        return;
    for (const wxString& path : dialog.m_filePaths)
    {
        if (ImportFile(path, dialog.m_flipYZCheck->GetValue(), dialog.m_corrNormCheck->GetValue()) == -1)
            break;
    }
}

int orvex_viewerFrame::ImportFile(const wxString& path, bool flipYZ, bool corrNorm)
{
    int result = -1;
    CProgress::Task progress(toUtf8(wxString::Format(_("Importing %s"), wxFileName(path).GetFullName())));
    // Grid files are told by their extension, exactly "asc" or "grd".
    if (CGrid::isGridFile(toUtf8(path)))
        result = m_project.importGrid(path);
    else
        result = m_project.importMesh(path, flipYZ, corrNorm);
    if (result == -1)
        return -1;
    // The 3D view, the camera panes and the grid pane follow the new scene
    // box by themselves.
    UpdateCoordSysToolbar();
    if (m_config)
        m_config->addImportToHistory(path, flipYZ, corrNorm);
    return result;
}

namespace
{
// The export dialog on every object of one kind: surfaces (meshes with their
// layers, then grids), cross sections or boreholes.
void showExportDialog(wxWindow* parent, CProject& project, bool sections, bool boreholes)
{
    CExportDlg dialog(parent, -1, wxDefaultPosition, wxDefaultSize);
    dialog.m_project = &project;
    dialog.m_surfaceMode = !sections && !boreholes;
    dialog.m_crossSectionMode = sections;
    dialog.m_boreholeMode = boreholes;
    if (sections || boreholes)
        dialog.UseLineFormats();
    dialog.FillTree();
    dialog.ShowModal();
}
} // namespace

void orvex_viewerFrame::OnExportGeologySelected(wxCommandEvent&)
{
    showExportDialog(this, m_project, false, false);
}

void orvex_viewerFrame::OnExportBoreholesSelected(wxCommandEvent&)
{
    showExportDialog(this, m_project, false, true);
}

void orvex_viewerFrame::OnExportCrossSectionsSelected(wxCommandEvent&)
{
    showExportDialog(this, m_project, true, false);
}

void orvex_viewerFrame::OnExportU3DSelected(wxCommandEvent&)
{
    CExportU3DDlg dialog(this, -1, wxDefaultPosition, wxDefaultSize);
    dialog.m_canvas = m_canvas;
    dialog.m_project = &m_project;
    dialog.Centre(wxBOTH);
    dialog.ShowModal();
}

// Cleaning and repairing > Mesh cleaning: any surfaces and layers of the
// scene, cleaned in one run. The project is not marked modified.
void orvex_viewerFrame::OnMeshCleaningSelected(wxCommandEvent&)
{
    CCleanSelectionDlg dialog(this, -1, wxDefaultPosition, wxDefaultSize);
    dialog.m_project = &m_project;
    dialog.FillTree();
    dialog.ShowModal();
}
void orvex_viewerFrame::SavePerspectives(wxString& main, wxString& borehole, wxString& section)
{
    main = m_auiManager->SavePerspective();
    // The file always carries the viewers' layouts, as it did when the
    // viewers were built with the window.
    borehole = BoreholeView()->GetAuiManager()->SavePerspective();
    section = CrossSecView()->GetAuiManager()->SavePerspective();
}

void orvex_viewerFrame::LoadPerspectives(const wxString& main, const wxString& borehole, const wxString& section)
{
    // A layout holds the panes, never the window's own size, position or
    // maximised state: those stay as the user has them.
    BuildPanesNamedIn(main);
    m_auiManager->LoadPerspective(main, true);
    m_auiManager->Update();
    UpdateToolbarsMenu();
    UpdateWindowsMenu();
    // Viewers the main layout leaves out stay unbuilt with their own layout.
    if (m_boreholeView)
    {
        m_boreholeView->GetAuiManager()->LoadPerspective(borehole, true);
        m_crossSecView->GetAuiManager()->LoadPerspective(section, true);
        GiveViewersRoom();
        m_auiManager->Update();
    }
    // The toolbar rows of a layout saved in a wider window wrap before the
    // floating panes are kept clear of them.
    m_toolbarRows->Flow();
    KeepFloatingPanesClear();
}
