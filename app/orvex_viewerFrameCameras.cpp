// Camera and light commands of the main frame (choices and tools of the camera
// and light toolbars). They are bound now; the commands follow with the
// camera and light panes.
#include "app/orvex_viewerFrame.h"

void orvex_viewerFrame::OnCameraChoiceSelect(wxCommandEvent&) {}
void orvex_viewerFrame::OnPreviousCameraToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnNextCameraToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnCreateCameraToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnDeleteCameraToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnSetCameraTargetToolClicked(wxCommandEvent&) { SwitchMouseMode(3); }
void orvex_viewerFrame::OnCameraPropertiesToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnLightChoiceSelect(wxCommandEvent&) {}
void orvex_viewerFrame::OnPreviousLightToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnNextLightToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnCreateLightToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnDeleteLightToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnLightPropertiesToolClicked(wxCommandEvent&) {}
