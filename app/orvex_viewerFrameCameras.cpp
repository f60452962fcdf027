// Camera and light commands of the main frame: the choices and tools of the
// camera and light toolbars, and the links that let the 3D canvas and the
// camera and light panes reach the frame and each other.
#include "app/orvex_viewerFrame.h"

#include <functional>

#include <wx/msgdlg.h>

#include "views/FloatingPane.h"

// ----- arrow tools -----

void orvex_viewerFrame::ApplyArrowRule(wxAuiToolBar* toolbar, wxChoice* choice, long previousTool, long nextTool)
{
    // The left arrow works unless the first entry is selected, the right one
    // unless the last is; without a selection neither has anything to step.
    const int selection = choice->GetSelection();
    const int last = static_cast<int>(choice->GetCount()) - 1;
    toolbar->EnableTool(previousTool, selection != wxNOT_FOUND && selection != 0);
    toolbar->EnableTool(nextTool, selection != wxNOT_FOUND && selection != last);
}

int orvex_viewerFrame::StepChoice(wxChoice* choice, int direction)
{
    const int count = static_cast<int>(choice->GetCount());
    const int selection = choice->GetSelection();
    if (selection == wxNOT_FOUND)
        return wxNOT_FOUND;
    const int next = selection + direction;
    if (next < 0 || next >= count)
        return wxNOT_FOUND;
    choice->SetSelection(next);
    return next;
}

// ----- cameras -----

void orvex_viewerFrame::CameraFollowUp()
{
    // The views that follow the camera show the active one. Looking around
    // is no change to the project.
    m_canvas->notifyCameraChanged();
}

void orvex_viewerFrame::OnCameraChoiceSelect(wxCommandEvent&)
{
    ApplyArrowRule(m_cameraSwitchToolbar, m_cameraChoice, ID_PREVCAMERATOOL, ID_NEXTCAMERATOOL);
    m_canvas->selectCamera(m_cameraChoice->GetSelection(), false);
    m_cameraSwitchToolbar->Refresh();
    CameraFollowUp();
}

void orvex_viewerFrame::StepCamera(int direction)
{
    const int selection = StepChoice(m_cameraChoice, direction);
    if (selection == wxNOT_FOUND)
        return;
    m_canvas->selectCamera(selection, false);
    ApplyArrowRule(m_cameraSwitchToolbar, m_cameraChoice, ID_PREVCAMERATOOL, ID_NEXTCAMERATOOL);
    m_cameraSwitchToolbar->Refresh();
    CameraFollowUp();
}

void orvex_viewerFrame::OnPreviousCameraToolClicked(wxCommandEvent&) { StepCamera(-1); }

void orvex_viewerFrame::OnNextCameraToolClicked(wxCommandEvent&) { StepCamera(1); }

void orvex_viewerFrame::ModeTool(wxWindow* window, bool createTool, bool paneInCreateMode,
                                 const std::function<void()>& enterMode)
{
    wxAuiPaneInfo& pane = m_auiManager->GetPane(window);
    if (pane.IsShown() && paneInCreateMode == createTool)
    {
        showFloatingPane(*m_auiManager, pane, false, m_canvas);
        return;
    }
    if (!pane.IsShown())
        showFloatingPane(*m_auiManager, pane, true, m_canvas);
    enterMode();
}

void orvex_viewerFrame::OnCreateCameraToolClicked(wxCommandEvent&)
{
    CCreateCamPanel* pane = CreateCamPanel();
    ModeTool(pane, true, pane->IsCreateMode(), [pane] { pane->SetMode(true); });
}

void orvex_viewerFrame::OnCameraPropertiesToolClicked(wxCommandEvent&)
{
    CCreateCamPanel* pane = CreateCamPanel();
    ModeTool(pane, false, pane->IsCreateMode(), [pane] {
        pane->SetMode(false);
        pane->LoadCamera();
    });
}

void orvex_viewerFrame::OnDeleteCameraToolClicked(wxCommandEvent&)
{
    // With no camera selected there is nothing to delete or to ask about.
    const int selection = m_cameraChoice->GetSelection();
    if (selection != wxNOT_FOUND &&
        wxMessageBox(_("Delete this camera?"), _("Confirm"), wxYES_NO | wxICON_NONE, nullptr) == wxYES)
    {
        // The canvas keeps its last camera, activates the previous one and
        // refills the camera choice.
        m_canvas->deleteCamera(selection);
        SetModified(true);
    }
    if (m_createCamPanel)
        m_createCamPanel->UpdateFromCamera();
}

void orvex_viewerFrame::OnSetCameraTargetToolClicked(wxCommandEvent&) { SwitchMouseMode(3); }

// ----- lights -----

void orvex_viewerFrame::OnLightChoiceSelect(wxCommandEvent&)
{
    ApplyArrowRule(m_lightSourceToolbar, m_lightChoice, ID_PREVLIGHTTOOL, ID_NEXTLIGHTTOOL);
    m_lightSourceToolbar->Refresh();
    if (m_lightEditPanel)
        m_lightEditPanel->SelectLight(m_lightChoice->GetSelection());
}

void orvex_viewerFrame::StepLight(int direction)
{
    const int selection = StepChoice(m_lightChoice, direction);
    if (selection == wxNOT_FOUND)
        return;
    ApplyArrowRule(m_lightSourceToolbar, m_lightChoice, ID_PREVLIGHTTOOL, ID_NEXTLIGHTTOOL);
    m_lightSourceToolbar->Refresh();
    if (m_lightEditPanel)
        m_lightEditPanel->SelectLight(selection);
}

void orvex_viewerFrame::OnPreviousLightToolClicked(wxCommandEvent&) { StepLight(-1); }

void orvex_viewerFrame::OnNextLightToolClicked(wxCommandEvent&) { StepLight(1); }

void orvex_viewerFrame::OnCreateLightToolClicked(wxCommandEvent&)
{
    CLightEditPanel* pane = LightEditPanel();
    ModeTool(pane, true, pane->IsCreateMode(), [pane] { pane->SetMode(true); });
}

void orvex_viewerFrame::OnLightPropertiesToolClicked(wxCommandEvent&)
{
    CLightEditPanel* pane = LightEditPanel();
    ModeTool(pane, false, pane->IsCreateMode(), [this, pane] {
        pane->SetMode(false);
        pane->LoadLight(m_lightChoice->GetSelection());
    });
}

void orvex_viewerFrame::OnDeleteLightToolClicked(wxCommandEvent&)
{
    const int selection = m_lightChoice->GetSelection();
    if (selection != wxNOT_FOUND &&
        wxMessageBox(_("Delete this light source?"), _("Confirm"), wxYES_NO | wxICON_NONE, nullptr) == wxYES)
    {
        // The lighting keeps its last light and selects the previous one,
        // refilling the light choice and the editor.
        m_canvas->removeLight(selection);
        SetModified(true);
    }
    if (m_lightEditPanel)
        m_lightEditPanel->SelectLight(m_lightChoice->GetSelection());
}
