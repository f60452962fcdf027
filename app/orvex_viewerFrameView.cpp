// View commands of the main frame: panes and toolbars on and off, render and
// mouse modes, centring and zoom, creation tools, coordinate-system tools,
// quick shot, full screen, the docking manager's events and the Help menu.
// None of the pane commands touches the project's modified flag; the render
// modes and the camera moves do.
#include "app/orvex_viewerFrame.h"

#include <vector>

#include <wx/intl.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "app/CKeyHelpPanel.h"
#include "app/CObjectPanel.h"
#include "model/CConfiguration.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/FloatingPane.h"
#include "model/WxUtf8.h"
#include "model/files/LocalPaths.h"

// ----- panes -----

void orvex_viewerFrame::TogglePane(wxAuiPaneInfo& pane)
{
    if (!pane.IsOk())
        return;
    showFloatingPane(*m_auiManager, pane, !pane.IsShown(), m_canvas);
    // The View menu's marks follow however the command came in.
    UpdateToolbarsMenu();
    UpdateWindowsMenu();
}

void orvex_viewerFrame::OnWindowsMenuSelected(wxCommandEvent& event) { TogglePane(PaneOfViewItem(event.GetId())); }

void orvex_viewerFrame::OnToolbarsMenuSelected(wxCommandEvent& event) { TogglePane(PaneOfViewItem(event.GetId())); }

void orvex_viewerFrame::OnEditSettingsSelected(wxCommandEvent&) { TogglePane(m_auiManager->GetPane(SettingsPanel())); }

void orvex_viewerFrame::OnHotkeysSelected(wxCommandEvent&)
{
    showFloatingPane(*m_auiManager, m_auiManager->GetPane(KeyHelpPanel()), true, m_canvas);
}

void orvex_viewerFrame::OnCameraPositionToolClicked(wxCommandEvent&)
{
    TogglePane(m_auiManager->GetPane(PositionPanel()));
}

void orvex_viewerFrame::OnRenderToolClicked(wxCommandEvent&) { TogglePane(m_auiManager->GetPane(RenderPanel())); }

void orvex_viewerFrame::OnCoordSystemSettingsToolClicked(wxCommandEvent&)
{
    TogglePane(m_auiManager->GetPane(CoordSysGridPanel()));
}

void orvex_viewerFrame::HideViewerSidePanes(wxWindow* viewer)
{
    // Only a shown viewer remembers its side panes; a second call would
    // overwrite what it remembered with "none shown".
    if (!viewer || !m_auiManager->GetPane(viewer).IsShown())
        return;
    if (viewer == m_boreholeView)
        m_boreholeView->HidePanes();
    else if (viewer == m_crossSecView)
        m_crossSecView->HidePanes();
}

void orvex_viewerFrame::RestoreViewerSidePanes(wxWindow* viewer)
{
    if (!viewer || !m_auiManager->GetPane(viewer).IsShown())
        return;
    if (viewer == m_boreholeView)
        m_boreholeView->RestorePanes();
    else if (viewer == m_crossSecView)
        m_crossSecView->RestorePanes();
}

// Showing a viewer that was hidden brings back the side panes it had; a
// viewer that is already shown keeps the side panes the user opened since.
void orvex_viewerFrame::ShowViewer(wxWindow* viewer, bool show)
{
    wxAuiPaneInfo& pane = m_auiManager->GetPane(viewer);
    const bool wasShown = pane.IsShown();
    if (!show)
        HideViewerSidePanes(viewer);
    showFloatingPane(*m_auiManager, pane, show, m_canvas);
    if (show && !wasShown)
    {
        RestoreViewerSidePanes(viewer);
        // The viewer's window exists now, with its caption and border: the
        // room for its drawing and side panes is given to what is inside
        // them (its floating size counted them in).
        GiveViewersRoom();
        // Grown, it is placed again: it keeps its place while that still
        // covers nothing.
        placeFloatingPaneBeside(pane, m_canvas);
        m_auiManager->Update();
    }
}

void orvex_viewerFrame::ShowBoreholeView(bool show)
{
    if (show || m_boreholeView)
        ShowViewer(BoreholeView(), show);
}

void orvex_viewerFrame::ShowCreateBoreholePane(bool show)
{
    // The pane shows what the project's choice gave it (the tree chose the
    // borehole before); one built now opens on the current borehole.
    if (!show && !m_createBoreholePanel)
        return;
    if (show)
        CreateBoreholePanel();
    showFloatingPane(*m_auiManager, m_auiManager->GetPane(m_createBoreholePanel), show, m_canvas);
}

void orvex_viewerFrame::ShowCrossSectionView(bool show)
{
    if (show || m_crossSecView)
        ShowViewer(CrossSecView(), show);
}

void orvex_viewerFrame::ShowCreateCrossSectionPane(bool show)
{
    if (!show && !m_createCrossSectionPanel)
        return;
    if (show)
        CreateCrossSectionPanel();
    showFloatingPane(*m_auiManager, m_auiManager->GetPane(m_createCrossSectionPanel), show, m_canvas);
}

// ----- render and mouse modes -----

void orvex_viewerFrame::SetRenderMode(int mode)
{
    if (m_canvas)
        m_canvas->renderMode = mode;
}

void orvex_viewerFrame::OnPointsToolClicked(wxCommandEvent&) { SetRenderMode(CBasicOpenGLWindow::RENDER_POINTS); }

void orvex_viewerFrame::OnPointsAndLinesToolClicked(wxCommandEvent&)
{
    SetRenderMode(CBasicOpenGLWindow::RENDER_POINTS_LINES);
}

void orvex_viewerFrame::OnLinesToolClicked(wxCommandEvent&) { SetRenderMode(CBasicOpenGLWindow::RENDER_LINES); }

void orvex_viewerFrame::OnLinesAndFacesToolClicked(wxCommandEvent&)
{
    SetRenderMode(CBasicOpenGLWindow::RENDER_FACES_LINES);
}

void orvex_viewerFrame::OnFacesToolClicked(wxCommandEvent&) { SetRenderMode(CBasicOpenGLWindow::RENDER_FACES); }

void orvex_viewerFrame::OnShowNormalsToolClicked(wxCommandEvent&)
{
    if (m_config)
        m_config->renderNormals = !m_config->renderNormals;
}

void orvex_viewerFrame::SwitchMouseMode(int mode)
{
    // Asking for the active mode again leaves it (the canvas does that).
    if (m_canvas)
        m_canvas->setMouseMode(mode);
}

void orvex_viewerFrame::SwitchOffMouseMode(int mode)
{
    if (m_canvas && m_canvas->mouseMode == mode)
        SwitchMouseMode(mode);
}

void orvex_viewerFrame::OnExamineToolClicked(wxCommandEvent&) { SwitchMouseMode(1); }

void orvex_viewerFrame::OnWalkThroughToolClicked(wxCommandEvent&) { SwitchMouseMode(2); }

// ----- centring and zoom -----

void orvex_viewerFrame::CameraMoved()
{
    // The views that follow the camera show it (the canvas's camera-changed
    // event). Looking around is no change to the project.
    if (m_canvas)
        m_canvas->cameraRefresh();
}

void orvex_viewerFrame::OnCenterAllToolClicked(wxCommandEvent&)
{
    if (!m_canvas)
        return;
    m_canvas->centreOnScene(nullptr);
    CameraMoved();
}

void orvex_viewerFrame::OnZoomExtendAllToolClicked(wxCommandEvent&)
{
    if (!m_canvas)
        return;
    m_canvas->fitToScene(nullptr);
    CameraMoved();
}

CBoundingBox* orvex_viewerFrame::SelectionBox()
{
    return m_objectPanel ? m_objectPanel->GetSelectionBoundingBox() : nullptr;
}

void orvex_viewerFrame::OnCenterOnSelectionToolClicked(wxCommandEvent&)
{
    CBoundingBox* box = SelectionBox();
    if (!box || !m_canvas)
        return;
    m_canvas->centreOnBox(*box, nullptr);
    CameraMoved();
}

void orvex_viewerFrame::OnZoomExtendSelectionToolClicked(wxCommandEvent&)
{
    CBoundingBox* box = SelectionBox();
    // A category item answers the whole scene's box; it holds no object of
    // its own to fit, so it does nothing, as no selection does.
    if (!box || !m_canvas || box == &m_project.objects.sceneBox)
        return;
    m_canvas->fitToBox(*box, nullptr);
    CameraMoved();
}

// ----- creation tools -----

void orvex_viewerFrame::ShowCreationPane(bool borehole)
{
    wxWindow* window = borehole ? static_cast<wxWindow*>(CreateBoreholePanel()) : CreateCrossSectionPanel();
    // The edit pane starts in Create mode with empty fields (a section pane
    // with a new section, never the one shown before).
    if (borehole)
        m_createBoreholePanel->SetCreateMode();
    else
        m_createCrossSectionPanel->SetMode(false);
    showFloatingPane(*m_auiManager, m_auiManager->GetPane(window), true, m_canvas);

    // Positions are picked in a top view; without one they can only be typed.
    if (!m_canvas || !m_canvas->selectTopCamera(true))
    {
        const wxString text = borehole ? _("No camera with top view was found. The position\nof the borehole can "
                                           "only be set manually.")
                                       : _("No camera with top view was found. The position\nof the cross-section "
                                           "can only be set manually.");
        wxMessageBox(text, _("Information"), wxOK, nullptr);
    }
}

void orvex_viewerFrame::OnCreateBoreholeToolClicked(wxCommandEvent&)
{
    // A pane not built yet is not shown.
    if (!m_createBoreholePanel || !m_auiManager->GetPane(m_createBoreholePanel).IsShown())
    {
        ShowCreationPane(true);
        return;
    }
    ShowCreateBoreholePane(false);
}

void orvex_viewerFrame::OnCreateCrossSectionToolClicked(wxCommandEvent&)
{
    if (!m_createCrossSectionPanel || !m_auiManager->GetPane(m_createCrossSectionPanel).IsShown())
    {
        ShowCreationPane(false);
        return;
    }
    ShowCreateCrossSectionPane(false);
}

void orvex_viewerFrame::OnCreateMenuSelected(wxCommandEvent& event)
{
    ShowCreationPane(event.GetId() == ID_CREATEBOREHOLEITEM);
}

// ----- coordinate-system toolbar -----

void orvex_viewerFrame::UpdateCoordSysToolbar()
{
    if (!m_coordSysToolbar)
        return;
    const bool renderGrid = m_config && m_config->renderGrid;
    const bool fontRender = m_config && m_config->fontRender;
    // Without the grid its labels cannot show, whatever their setting says.
    m_coordSysToolbar->SetToolBitmap(ID_SHOWCOORDSYSTOOL,
                                     LoadPicture(_(renderGrid ? "SCS_RENDER_GRID_A" : "SCS_RENDER_GRID_P")));
    m_coordSysToolbar->SetToolBitmap(
        ID_SHOWCOORDINATESTOOL,
        LoadPicture(_(renderGrid && fontRender ? "SCS_RENDER_GRID_FONT_A" : "SCS_RENDER_GRID_FONT_P")));
    // Same-sized pictures: a repaint shows them. Laying the bar out again
    // would size it to itself inside a dock row made taller by its
    // neighbours, its tools drawn at the top over a strip left unpainted.
    m_coordSysToolbar->Refresh();
}

// ----- quick shot -----

wxString orvex_viewerFrame::QuickShotPath() const
{
    const wxString name = _("qickShot.png");
    const wxString beside = (m_config ? m_config->programDir : wxString()) + name;
    if (CConfiguration::canWriteFile(beside))
        return beside;
    // A read-only installation: the picture goes where the user keeps theirs.
    wxString folder = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    // wx finds the pictures folder through the home folder it decodes with
    // the C library's locale: under a home with an accent it names a
    // folder that is not there, and the home folder read as UTF-8 serves.
    if (folder.empty() || !wxDirExists(folder))
        folder = toWx(LocalPaths::homeFolder());
    if (!folder.EndsWith(wxS("/")))
        folder += wxS("/");
    return folder + name;
}

void orvex_viewerFrame::QuickShot()
{
    const wxString path = QuickShotPath();
    if (WriteQuickShot(path))
        SetStatusText(wxString::Format(_("Quick shot saved as %s"), path));
    else
        SetStatusText(wxString::Format(_("The quick shot could not be written to %s"), path));
}

bool orvex_viewerFrame::WriteQuickShot(const wxString& path)
{
    // The active camera at the view's size, opaque; an older file is replaced.
    if (!m_canvas)
        return false;
    return m_canvas->renderToImage(m_canvas->getActiveCameraIndex(), m_canvas->getCanvasWidth(),
                                   m_canvas->getCanvasHeight(), path, false);
}

void orvex_viewerFrame::OnQuickshotToolClicked(wxCommandEvent&) { QuickShot(); }

void orvex_viewerFrame::OnPNGExportMenuSelected(wxCommandEvent& event)
{
    if (event.GetId() == ID_QUICKSHOTITEM)
    {
        QuickShot();
        return;
    }
    showFloatingPane(*m_auiManager, m_auiManager->GetPane(RenderPanel()), true, m_canvas);
}

// ----- full screen -----

void orvex_viewerFrame::ToggleFullScreen()
{
    const long flags = wxFULLSCREEN_NOMENUBAR | wxFULLSCREEN_NOTOOLBAR | wxFULLSCREEN_NOSTATUSBAR |
                       wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION;
    if (IsFullScreen())
    {
        ShowFullScreen(false, flags);
        m_auiManager->LoadPerspective(m_fullScreenPerspective, true);
        RestoreViewerSidePanes(m_boreholeView);
        RestoreViewerSidePanes(m_crossSecView);
        return;
    }
    Freeze();
    m_fullScreenPerspective = m_auiManager->SavePerspective();
    HideViewerSidePanes(m_boreholeView);
    HideViewerSidePanes(m_crossSecView);
    wxAuiPaneInfoArray& panes = m_auiManager->GetAllPanes();
    const wxString canvasName = _("BasicOpenGLPanel");
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].name != canvasName)
            panes[i].Hide();
    m_auiManager->Update();
    ShowFullScreen(true, flags);
    Thaw();
}

void orvex_viewerFrame::OnKeyDown(wxKeyEvent& event)
{
    // Alt+Return alone; every other key ends here.
    if (event.GetModifiers() == wxMOD_ALT && event.GetKeyCode() == WXK_RETURN)
        ToggleFullScreen();
}

// ----- docking manager events -----

void orvex_viewerFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    wxAuiPaneInfo* pane = event.GetPane();
    wxWindow* window = pane ? pane->window : nullptr;
    if (window && window == m_positionPanel)
        SwitchOffMouseMode(3);
    if (window && window == m_createBoreholePanel)
        SwitchOffMouseMode(4);
    if (window && window == m_createCrossSectionPanel)
    {
        SwitchOffMouseMode(5);
        if (m_canvas)
            m_canvas->editedCrossSection = nullptr;
    }
    if (window && window == m_boreholeView)
        HideViewerSidePanes(m_boreholeView);
    if (window && window == m_crossSecView)
    {
        HideViewerSidePanes(m_crossSecView);
        // The viewer's highlights in the tree and its markers in the 3D view go.
        if (m_objectPanel)
            m_objectPanel->ResetItemHighlight();
        if (m_canvas)
            m_canvas->setTrackedPoints({});
    }

    // The manager hides the pane after this handler too; the View menu
    // follows now. The close is never vetoed.
    if (pane)
        pane->Hide();
    m_auiManager->Update();
    UpdateToolbarsMenu();
    UpdateWindowsMenu();
}

void orvex_viewerFrame::OnAuiRender(wxAuiManagerEvent& event)
{
    // The side canvases redraw with the layout, once for every repaint
    // that reaches them before the loop idles; each draws only while it is
    // shown on screen (a hidden one cannot take the context).
    if (m_boreholeView)
        m_boreholeView->GetCanvas()->requestRedraw();
    if (m_crossSecView)
        m_crossSecView->GetCanvas()->requestRedraw();
    event.Skip();
}

// ----- Help -----

void orvex_viewerFrame::OnAbout(wxCommandEvent&)
{
    wxMessageBox(_("Version 2.0a\nOrvex is a viewer for 3D geological subsurface models."), _("Orvex"), wxOK,
                 nullptr);
}
