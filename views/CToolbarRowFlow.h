#pragma once
#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

class wxAuiManager;

// Keeps the toolbars docked at the top and bottom of a window whole: a row
// of bars wider than the window goes on in the next row, as words wrap in a
// paragraph, instead of the docking manager squeezing its last bars until
// they show a few letters or nothing. The row a bar was given (by the
// window's construction, a loaded layout or the user dragging it) stays its
// home: once the window is wide enough again, a bar that wrapped goes back
// to it. Bars that fit are never touched, so a layout the user made stays as
// it is.
//
// The flow runs after every size change of the window and every layout of
// its docking manager; Flow runs it at once.
class CToolbarRowFlow
{
public:
    // One bar of a dock: the row it belongs to and the width it needs.
    struct Bar
    {
        int homeRow;
        int width;
    };
    // The rows for bars of one dock (top or bottom, one layer) given in
    // their order (home row, then left to right), in `available` pixels:
    // each home row starts a row of its own, no lower than its number, and
    // its bars fill it while they fit; a bar that does not fit starts the
    // next row. A bar wider than the whole room gets a row to itself.
    static std::vector<int> Rows(const std::vector<Bar>& bars, int available);

    // Follows `manager` and the window it lays out.
    explicit CToolbarRowFlow(wxAuiManager& manager);
    ~CToolbarRowFlow();
    CToolbarRowFlow(const CToolbarRowFlow&) = delete;
    CToolbarRowFlow& operator=(const CToolbarRowFlow&) = delete;

    // Wraps or unwraps the bars for the window's present width; lays the
    // window out again when a bar changed its row. Answers whether one did.
    bool Flow();

private:
    // Runs Flow once the events in the queue are handled (a layout that is
    // being drawn is not changed under the docking manager's feet).
    void FlowLater();

    wxAuiManager& m_manager;
    // Per bar (by pane name): its home row and the row this flow gave it
    // last. A bar found in another row was moved by someone else, and that
    // row becomes its home.
    struct Placement
    {
        int homeRow;
        int givenRow;
    };
    std::map<wxString, Placement> m_placements;
    bool m_pending = false;
    bool m_flowing = false;
    // Expires with this object: handlers bound to the window and the manager
    // and calls queued for later do nothing once it is gone.
    std::shared_ptr<CToolbarRowFlow*> m_alive;
};
