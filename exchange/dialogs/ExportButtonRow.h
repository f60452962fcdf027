#pragma once

#include <wx/defs.h>

class wxButton;
class wxSizer;
class wxWindow;

// The closing rows both export dialogs share: a horizontal separator, then
// "Export" (tooltip "Start export") and "Exit" side by side, each stretching.
struct ExportButtonRow
{
    wxButton* exportButt = nullptr;
    wxButton* exitButt = nullptr;

    // Adds the rows to the dialog's main sizer with the given ids (their
    // names are the ids' "ID_..." names); rowFlags places the button row.
    static ExportButtonRow add(wxWindow* dialog, wxSizer* main, long lineId, long exportId, long exitId,
                               int rowFlags);
};
