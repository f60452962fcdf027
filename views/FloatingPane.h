#pragma once
// The docking settings shared by the main window's edit panes and the
// viewers' side panes: they float above their window with their caption,
// start hidden and cannot be docked.
#include <wx/aui/aui.h>
#include <wx/string.h>

#include <vector>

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

// Gives a floating pane a place inside `anchor` (the view the pane works
// on) where it covers no other open floating pane, when it has no position
// yet, its position lies above the anchor's top (where the menu bar and the
// toolbars are), it would reach off the screen, cover a toolbar docked in the
// anchor's window or cover another open floating pane. Free places are
// tried from the anchor's top-left corner, then beside and below the open
// panes; when none is left the panes cascade. (The docking manager opens a
// pane's window at the screen's top-left corner and records that as its
// position, so an unplaced pane would always cover the menu bar.) A pane the
// user has moved to a free place keeps it; docked panes and a null or hidden
// anchor are left alone.
void placeFloatingPaneBeside(wxAuiPaneInfo& pane, const wxWindow* anchor);

// The top-left corner for a window of `size` inside `area` that overlaps none
// of `occupied` (screen rectangles); failing that, one starting inside the
// area, on `screen`, overlapping none; failing that, one no higher than the
// area's top, on `screen`, overlapping none and covering of `window` (the
// main window around the area) nothing but the area; failing that, a cascade
// step below and right of the area's top-left corner per occupied rectangle.
wxPoint freeFloatingPosition(const wxRect& area, const wxSize& size, const std::vector<wxRect>& occupied,
                             const wxRect& screen, const wxRect& window);

// `window` moved and, where it is bigger, shrunk so that it lies wholly
// inside `area` (a screen's work area); a window as big as the area covers
// it exactly. Sizes below `smallest` (as far as the area allows) grow to it.
wxRect keepInsideArea(const wxRect& window, const wxRect& area, const wxSize& smallest = wxSize(0, 0));

// The work area (without panels and docks) of the screen that shows the
// centre of `rect`, or of the first screen when none does.
wxRect workAreaAround(const wxRect& rect);

// Shows a pane (placed as above when it floats and was hidden; a pane
// already shown stays where it is) or hides it, then updates the docking
// manager.
void showFloatingPane(wxAuiManager& manager, wxAuiPaneInfo& pane, bool show, const wxWindow* anchor);

// The size a window whose panes `manager` docks needs so that its centre pane
// keeps at least `centre` while every shown docked pane has its best size:
// each row of panes docked left or right adds its widest pane, each row docked
// at the top or bottom its tallest (toolbars side by side in one row count
// once), plus the sashes between them.
wxSize sizeAroundCentre(wxAuiManager& manager, const wxSize& centre);

// Makes a floating pane holding such a window (a viewer with side panes) at
// least big enough that the window's centre keeps `centre`: its floating
// size, and its frame when it is open. A larger pane stays as it is.
void giveCentreRoom(wxAuiPaneInfo& pane, wxAuiManager& inner, const wxSize& centre);
