#pragma once
// The docking settings shared by the main window's edit panes and the
// viewers' side panes: they float above their window with their caption,
// start hidden and cannot be docked.
#include <wx/aui/aui.h>
#include <wx/string.h>

class wxWindow;

inline wxAuiPaneInfo floatingPane(const char* name, const wxString& caption, bool resizable)
{
    return wxAuiPaneInfo()
        .Name(name)
        .Caption(caption)
        .CaptionVisible()
        .Float()
        .Dockable(false)
        .Resizable(resizable)
        .Hide();
}

// Gives a floating pane that has no floating position yet (it was never
// shown or moved) a place just inside the top-left corner of `anchor` (the
// view the pane works on), kept on the anchor's display. Without it the
// pane's window opens at the screen's top-left corner, over the menu bar.
// A pane the user has moved keeps its place; docked panes and a null or
// hidden anchor are left alone.
void placeFloatingPaneBeside(wxAuiPaneInfo& pane, const wxWindow* anchor);

// Shows a pane (placed as above when it floats) or hides it, then updates
// the docking manager.
void showFloatingPane(wxAuiManager& manager, wxAuiPaneInfo& pane, bool show, const wxWindow* anchor);
