// The recent-projects and recent-imports menus of the main frame.
#include "app/orvex_viewerFrame.h"

void orvex_viewerFrame::RemoveMissingHistoryFiles() {}
void orvex_viewerFrame::ConnectHistoryItems(int) {}
void orvex_viewerFrame::OnRecentProjectSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnRecentImportSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnClearHistorySelected(wxCommandEvent&) {}
