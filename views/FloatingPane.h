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

// Gives a floating pane a place just inside the top-left corner of `anchor`
// (the view the pane works on), kept on the anchor's display, when it has no
// position yet or its position lies above the anchor's top, where the menu
// bar and the toolbars are. (The docking manager opens a pane's window at
// the screen's top-left corner and records that as its position, so an
// unplaced pane would always cover the menu bar.) A pane the user has moved
// elsewhere keeps its place; docked panes and a null or hidden anchor are
// left alone.
void placeFloatingPaneBeside(wxAuiPaneInfo& pane, const wxWindow* anchor);

// Shows a pane (placed as above when it floats) or hides it, then updates
// the docking manager.
void showFloatingPane(wxAuiManager& manager, wxAuiPaneInfo& pane, bool show, const wxWindow* anchor);
