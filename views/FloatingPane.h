#pragma once
// The docking settings shared by the main window's edit panes and the
// viewers' side panes: they float above their window with their caption,
// start hidden and cannot be docked.
#include <vector>

#include <wx/aui/aui.h>
#include <wx/string.h>
#include "model/WxUtf8.h"

class wxWindow;

inline wxAuiPaneInfo floatingPane(const char* name, const wxString& caption, bool resizable)
{
    return wxAuiPaneInfo()
        .Name(toWx(name))
        .Caption(caption)
        .CaptionVisible()
        .Float()
        .Dockable(false)
        .Resizable(resizable)
        .Hide();
}

// Gives a floating pane a place in the window that holds `anchor` (the
// view the pane works on) where it covers no toolbar, no docked pane and no
// other open floating pane; beside the window on the screen when the window
// has no such room; failing both, where it covers least, the other panes'
// caption bars kept in sight first (placePane). A pane whose place is still
// clear keeps it: one the user moved, or one an opened layout gives. Docked
// panes and a null or hidden anchor are left alone.
void placeFloatingPaneBeside(wxAuiPaneInfo& pane, const wxWindow* anchor);

// Floating panes that open together (an opened layout's), shown now, placed
// beside `anchor` as one (arrangePanes): each keeps its place where that
// lies on the screen, covers none of the window's parts and keeps every
// caption bar in sight; the others in turn are placed among them, every
// caption bar kept in sight. Answers their windows in the order they are to
// be stacked, the lowest first (stackWindows); hidden and docked panes are
// left out.
std::vector<wxWindow*> arrangeFloatingPanes(const std::vector<wxAuiPaneInfo*>& panes, const wxWindow* anchor);

// Stacks top-level windows on the screen in this order, the lowest first,
// above the other windows of the program, without activating any of them.
void stackWindows(const std::vector<wxWindow*>& bottomToTop);

// `window` moved and, where it is bigger, shrunk so that it lies wholly
// inside `area` (a screen's work area); a window as big as the area covers
// it exactly. Sizes below `smallest` (as far as the area allows) grow to it.
wxRect keepInsideArea(const wxRect& window, const wxRect& area, const wxSize& smallest = wxSize(0, 0));

// The work area (without panels and docks) of the screen that shows the
// centre of `rect`, or of the first screen when none does.
wxRect workAreaAround(const wxRect& rect);

// Shows a pane (placed as above when it floats and was hidden, on top of
// the other floating panes or under those that would hide its caption; a
// pane already shown stays where it is) or hides it, then updates the
// docking manager.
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
