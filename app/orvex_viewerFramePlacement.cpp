// Where the main window and its floating panes stand on the screen: the
// placement given at start-up from the settings, followed while the program
// runs and written back when it ends, and floating panes that a docking
// layout opens kept on the screen, off the toolbars and each with its
// caption bar in sight.
#include "app/orvex_viewerFrame.h"

#include <cstring>

#ifdef __WXGTK__
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#endif

#include "model/CConfiguration.h"
#include "views/FloatingPane.h"

namespace
{
// Whether a window manager runs on the display (it frames, places and
// maximises the windows).
bool WindowManagerRuns()
{
#ifdef __WXGTK__
    GdkScreen* screen = gdk_screen_get_default();
    return screen && GDK_IS_X11_SCREEN(screen) &&
           std::strcmp(gdk_x11_screen_get_window_manager_name(screen), "unknown") != 0;
#else
    return true;
#endif
}

// The smallest window a stored placement gives (a hand-edited or damaged
// "config.ini" may hold a size of a few pixels).
const wxSize kSmallestWindow(400, 300);
} // namespace

void orvex_viewerFrame::ApplyWindowPlacement(const CConfiguration& config)
{
    // A placement stored on another screen (or a bigger one) would open the
    // window partly or wholly out of sight: it is brought into the work area
    // of the screen it is on, and one as big as that area covers it exactly
    // instead of hanging over its edge.
    const wxRect stored(config.wndPosX, config.wndPosY, config.wndDimW, config.wndDimH);
    m_normalRect = keepInsideArea(stored, workAreaAround(stored), kSmallestWindow);
    SetInnerRect(m_normalRect);
    // A window manager maximises the window as it maps it: laid out for
    // the work area beforehand, what it first shows is close to what stays.
    if (config.wndMax && WindowManagerRuns())
        SetSize(workAreaAround(m_normalRect));
    // A window not shown yet takes the state when it is shown.
    Maximize(config.wndMax);
    m_maximised = config.wndMax;
    m_placedMaximised = config.wndMax;
    UpdateToolbarsMenu();
    UpdateWindowsMenu();
    Layout();
    // The toolbar rows fit the window before it is first drawn.
    if (m_toolbarRows)
        m_toolbarRows->Flow();
}

void orvex_viewerFrame::StoreWindowPlacement(CConfiguration& config) const
{
    // What the user had while the window was open, not what the window
    // reports while it closes: by then it is hidden, and a hidden window is
    // not maximised any more for the window manager. The size and position
    // are those of the window when not maximised, so that a window opened
    // maximised goes back to them when the user restores it.
    config.wndPosX = m_normalRect.x;
    config.wndPosY = m_normalRect.y;
    config.wndDimW = m_normalRect.width;
    config.wndDimH = m_normalRect.height;
    config.wndMax = m_maximised;
}

void orvex_viewerFrame::TrackWindowPlacement()
{
    // The window manager reports a new size and a new maximised state in
    // separate events: the placement is read once both have arrived.
    if (m_placementPending)
        return;
    m_placementPending = true;
    CallAfter(&orvex_viewerFrame::ReadWindowPlacement);
}

void orvex_viewerFrame::ReadWindowPlacement()
{
    m_placementPending = false;
    // Only the placement of the shown window counts: not while it is
    // minimised, in full screen or closing, nor while it is hidden.
    if (m_closing || !IsShown() || IsIconized() || IsFullScreen())
        return;
    const bool maximised = IsMaximized();
    const wxRect rect = InnerRect();
    // A rectangle below the smallest window is a passing state of a window
    // being mapped, not a placement the user gave.
    const bool userSized = rect.width >= kSmallestWindow.x && rect.height >= kSmallestWindow.y;
    // Restored from maximised, the window takes the size and place it had
    // before. The window manager knows them only when it has seen the
    // window so: a window first shown maximised it restores to the size the
    // window had before it was shown (laid out for the work area, then cut
    // by the manager to fit the work area with its frame), and GTK may
    // restore it to the smallest size its contents allow. A window restored
    // to its own size keeps the place the manager gives it (one dragged out
    // of maximised lands where it is dropped).
    if (m_maximised && !maximised && (!userSized || rect.GetSize() != m_normalRect.GetSize()))
    {
        SetInnerRect(m_normalRect);
        m_maximised = false;
        return;
    }
    m_maximised = maximised;
    if (!maximised && userSized)
        m_normalRect = rect;
}

wxRect orvex_viewerFrame::InnerRect() const
{
    // The position is the window's, frame included, as the window manager
    // places it (a window moved there lands there again). The size is the
    // window's own: the toolkit's size of a shown window includes the
    // manager's frame, which it learns only after the window is on the
    // screen, so that a size read with it and given back before the window
    // shows would grow the window by its frame at every start.
    wxRect rect = GetRect();
#ifdef __WXGTK__
    int width = 0, height = 0;
    GTKDoGetSize(&width, &height);
    rect.SetSize(wxSize(width, height));
#endif
    return rect;
}

void orvex_viewerFrame::SetInnerRect(const wxRect& rect)
{
    // The toolkit takes an outer size and gives the window that less the
    // frame it knows of (none before the first window of the program was
    // framed): the frame it knows of is added.
    wxSize frame(0, 0);
#ifdef __WXGTK__
    int width = 0, height = 0;
    GTKDoGetSize(&width, &height);
    frame = GetSize() - wxSize(width, height);
#endif
    SetSize(wxRect(rect.GetPosition(), rect.GetSize() + frame));
#ifdef __WXGTK__
    // The toolkit leaves out a move to where it believes the window stands
    // already: the screen's corner, for a window not shown yet, which the
    // window manager then places where it likes (centred), and for one the
    // manager maximised there. The move is always asked for.
    gtk_window_move(GTK_WINDOW(m_widget), rect.x, rect.y);
#endif
}

void orvex_viewerFrame::KeepFloatingPanesClear()
{
    // A layout read from a project places floating panes where they stood
    // when it was saved, on whatever screen and beside whatever window that
    // was. The window's and the viewers' panes are placed as one: each one
    // now off the screen, over the toolbars or over another pane is given a
    // place in turn, the others' caption bars kept in sight, and their
    // windows are stacked in that order (the viewers' own panes above the
    // viewers).
    std::vector<wxAuiManager*> managers{m_auiManager};
    if (m_boreholeView)
        managers.push_back(m_boreholeView->GetAuiManager());
    if (m_crossSecView)
        managers.push_back(m_crossSecView->GetAuiManager());
    std::vector<wxAuiPaneInfo*> panes;
    std::vector<wxPoint> before;
    for (wxAuiManager* manager : managers)
    {
        wxAuiPaneInfoArray& all = manager->GetAllPanes();
        for (size_t i = 0; i < all.GetCount(); ++i)
        {
            panes.push_back(&all[i]);
            before.push_back(all[i].floating_pos);
        }
    }
    const std::vector<wxWindow*> stacked = arrangeFloatingPanes(panes, m_canvas);
    if (stacked.empty())
        return;
    // A manager lays its panes out again only where one of them was given
    // a new place.
    size_t k = 0;
    for (wxAuiManager* manager : managers)
    {
        bool moved = false;
        for (size_t i = 0; i < manager->GetAllPanes().GetCount(); ++i, ++k)
            moved = moved || panes[k]->floating_pos != before[k];
        if (moved)
            manager->Update();
    }
    stackWindows(stacked);
}
