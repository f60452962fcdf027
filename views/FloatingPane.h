#pragma once
// The docking settings shared by the main window's edit panes and the
// viewers' side panes: they float above their window with their caption,
// start hidden and cannot be docked.
#include <wx/aui/aui.h>
#include <wx/string.h>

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
