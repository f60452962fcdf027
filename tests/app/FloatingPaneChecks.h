#pragma once
// What a user sees of the floating panes of the main window and of its two
// viewers: where each stands on the screen, which covers which, whether
// each one's caption bar (where a click brings it to the front) can be
// seen, and what a pane that opens covers against every other place it
// could have taken.
#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/display.h>

#include "../support/WindowStacking.h"
#include "FrameDriver.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

struct ShownPane
{
    std::string name;
    wxWindow* window = nullptr;
    wxRect rect;
    // The caption bar: from the window's top edge down to its contents.
    wxRect caption;
};

inline long long area(const wxRect& r) { return r.IsEmpty() ? 0 : static_cast<long long>(r.width) * r.height; }

inline std::string rectText(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The floating pane windows now on the screen, the main window's and the
// viewers', bottom first as they cover one another.
inline std::vector<ShownPane> shownFloatingPanes(orvex_viewerFrame* frame)
{
    std::vector<wxAuiManager*> managers{drive(frame).auiManager()};
    if (CBoreholeViewWindow* viewer = drive(frame).boreholeView())
        managers.push_back(viewer->GetAuiManager());
    if (CCrossSecViewWindow* viewer = drive(frame).crossSecView())
        managers.push_back(viewer->GetAuiManager());
    std::vector<wxWindow*> windows;
    std::vector<std::string> names;
    for (wxAuiManager* manager : managers)
    {
        wxAuiPaneInfoArray& panes = manager->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes[i].IsShown() && panes[i].IsFloating() && panes[i].frame && panes[i].frame->IsShownOnScreen())
            {
                windows.push_back(panes[i].frame);
                names.push_back(toUtf8(panes[i].name));
            }
    }
    std::vector<ShownPane> out;
    for (wxWindow* w : bottomToTop(windows))
    {
        const size_t k = static_cast<size_t>(std::find(windows.begin(), windows.end(), w) - windows.begin());
        const wxRect r = w->GetScreenRect();
        const int contentTop = w->ClientToScreen(wxPoint(0, 0)).y;
        out.push_back(ShownPane{names[k], w, r, wxRect(r.x, r.y, r.width, contentTop - r.y)});
    }
    return out;
}

// Every pane whose caption bar a user cannot see whole, with what hides it:
// a caption off the screen's work area, or under a pane stacked above it.
// Empty when each caption can be seen and clicked.
inline std::vector<std::string> hiddenCaptions(const std::vector<ShownPane>& panes)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    std::vector<std::string> hidden;
    for (size_t i = 0; i < panes.size(); ++i)
    {
        const ShownPane& p = panes[i];
        if (p.caption.height <= 0)
            hidden.push_back(p.name + " has no caption bar");
        else if (!screen.Contains(p.caption))
            hidden.push_back(p.name + "'s caption " + rectText(p.caption) + " off the screen");
        for (size_t j = i + 1; j < panes.size(); ++j)
            if (p.caption.Intersects(panes[j].rect))
                hidden.push_back(p.name + "'s caption " + rectText(p.caption) + " under " + panes[j].name + " at " +
                                 rectText(panes[j].rect));
    }
    return hidden;
}

// How many pixels of a rectangle of the screen lie under any of a set of
// rectangles, for every rectangle at once (a table of sums over the
// screen's pixels).
class CoverMap
{
public:
    CoverMap(const wxRect& screen, const std::vector<wxRect>& rects)
        : m_screen(screen), m_sums(size_t(screen.width + 1) * (screen.height + 1), 0)
    {
        std::vector<char> under(size_t(screen.width) * screen.height, 0);
        for (const wxRect& r : rects)
        {
            const wxRect part = r.Intersect(screen);
            for (int y = part.y; y < part.y + part.height; ++y)
                for (int x = part.x; x < part.x + part.width; ++x)
                    under[size_t(y - screen.y) * screen.width + (x - screen.x)] = 1;
        }
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                sum(x + 1, y + 1) = under[size_t(y) * screen.width + x] + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
    }
    // `r` lies on the screen.
    long long under(const wxRect& r) const
    {
        const int x0 = r.x - m_screen.x, y0 = r.y - m_screen.y;
        const int x1 = x0 + r.width, y1 = y0 + r.height;
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    }

private:
    long long& sum(int x, int y) { return m_sums[size_t(y) * (m_screen.width + 1) + x]; }
    long long at(int x, int y) const { return m_sums[size_t(y) * (m_screen.width + 1) + x]; }
    wxRect m_screen;
    std::vector<long long> m_sums;
};

inline wxRect clientOnScreen(const wxWindow* window)
{
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// What stays in place of the main window: the docks at its edges whole,
// with every toolbar and pane docked in them (with its caption and border
// as the docking manager lays it out), and its menu bar, status bar and
// borders.
inline std::vector<wxRect> mainWindowParts(orvex_viewerFrame* frame)
{
    std::vector<wxRect> out;
    const wxRect window = frame->GetScreenRect();
    const wxRect client = clientOnScreen(frame);
    wxAuiPaneInfoArray& panes = drive(frame).auiManager()->GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
    {
        const wxAuiPaneInfo& p = panes[i];
        if (!p.IsShown() || !p.IsDocked() || p.dock_direction == wxAUI_DOCK_CENTER)
            continue;
        const wxRect r(frame->ClientToScreen(p.rect.GetPosition()), p.rect.GetSize());
        if (p.dock_direction == wxAUI_DOCK_TOP || p.dock_direction == wxAUI_DOCK_BOTTOM)
            out.emplace_back(client.x, r.y, client.width, r.height);
        else
            out.emplace_back(r.x, client.y, r.width, client.height);
    }
    out.emplace_back(window.x, window.y, window.width, client.y - window.y);
    out.emplace_back(window.x, client.GetBottom() + 1, window.width, window.GetBottom() - client.GetBottom());
    out.emplace_back(window.x, client.y, client.x - window.x, client.height);
    out.emplace_back(client.GetRight() + 1, client.y, window.GetRight() - client.GetRight(), client.height);
    return out;
}

// The floating pane the last step opened (the one of the panes shown now
// not in `before`), against every place on the screen and every height
// among the other panes it could have taken: none hides less of the
// caption bars (those of the panes below it that it covers, its own under
// the panes above it, each pane's part counted); of those, none stands
// under fewer panes; then none covers less of the main window's parts, then
// less of the other panes. Where it could have covered nothing inside the
// window, it is inside the window.
inline void expectOpenedWhereItHidesAndCoversLeast(orvex_viewerFrame* frame, const std::vector<ShownPane>& before)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const std::vector<ShownPane> now = shownFloatingPanes(frame);
    size_t opened = now.size();
    for (size_t i = 0; i < now.size(); ++i)
        if (std::none_of(before.begin(), before.end(), [&](const ShownPane& b) { return b.name == now[i].name; }))
        {
            ASSERT_EQ(opened, now.size()) << "two panes opened: " << now[opened].name << ", " << now[i].name;
            opened = i;
        }
    ASSERT_LT(opened, now.size()) << "no pane opened";
    const ShownPane& pane = now[opened];
    const wxRect placed = pane.rect;
    SCOPED_TRACE(pane.name + " at " + rectText(placed) + ", " + std::to_string(now.size() - 1 - opened) +
                 " panes above it");
    ASSERT_TRUE(screen.Contains(placed));
    std::vector<wxRect> others;
    std::vector<ShownPane> stack;
    for (size_t i = 0; i < now.size(); ++i)
        if (i != opened)
        {
            others.push_back(now[i].rect);
            stack.push_back(now[i]);
        }
    const CoverMap parts(screen, mainWindowParts(frame));
    const CoverMap panes(screen, others);
    const wxRect client = clientOnScreen(frame);
    const size_t n = stack.size();
    const int captionHeight = pane.caption.height;
    using Cover = std::tuple<long long, size_t, long long, long long>;
    // Hidden caption parts at each height: under = the panes above it.
    auto hidden = [&](const wxRect& r, std::vector<long long>& out) {
        const wxRect own(r.x, r.y, r.width, captionHeight);
        long long below = 0;
        for (const ShownPane& s : stack)
            below += area(r.Intersect(s.caption));
        long long above = 0;
        out.assign(n + 1, 0);
        for (size_t under = 0; under <= n; ++under)
        {
            if (under > 0)
            {
                // The pane that now stands above it.
                const ShownPane& moved = stack[n - under];
                below -= area(r.Intersect(moved.caption));
                above += area(own.Intersect(moved.rect));
            }
            out[under] = below + above;
        }
    };
    Cover least{std::numeric_limits<long long>::max(), 0, 0, 0};
    bool freeInside = false;
    std::vector<long long> atHeights;
    for (int y = screen.y; y + placed.height <= screen.GetBottom() + 1; ++y)
        for (int x = screen.x; x + placed.width <= screen.GetRight() + 1; ++x)
        {
            const wxRect r(x, y, placed.width, placed.height);
            hidden(r, atHeights);
            const size_t under = size_t(std::min_element(atHeights.begin(), atHeights.end()) - atHeights.begin());
            if (atHeights[under] > std::get<0>(least))
                continue;
            const Cover c{atHeights[under], under, parts.under(r), panes.under(r)};
            least = std::min(least, c);
            freeInside = freeInside || (c == Cover{0, 0, 0, 0} && client.Contains(r));
        }
    hidden(placed, atHeights);
    const size_t under = n - opened;
    const Cover got{atHeights[under], under, parts.under(placed), panes.under(placed)};
    EXPECT_EQ(got, least);
    if (freeInside)
    {
        EXPECT_TRUE(client.Contains(placed));
    }
}
