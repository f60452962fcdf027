#pragma once
#include <wx/aui/auibar.h>

// A docked toolbar that lays out its tools when its size changes and leaves
// the painting to the window's next paint. The toolkit's own bar also paints
// itself on the spot at every size change (a round trip to the display and a
// paint of the whole window each time): a layout of the main window sizes a
// dozen bars in a row, so a start or a resize of the window painted it a
// dozen times over before the user saw the result once.
class CToolBar : public wxAuiToolBar
{
public:
    CToolBar(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxAUI_TB_DEFAULT_STYLE);

private:
    void OnSize(wxSizeEvent& event);
};
