/*
 * Appends a separator and a row of two equally wide buttons to the end of a caller's sizer. The
 * dialog, as parent window, owns the controls, so the pointers in the returned row are borrowed
 * and must not be deleted.
 */
#include "exchange/dialogs/ExportButtonRow.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

ExportButtonRow ExportButtonRow::add(wxWindow* dialog, wxSizer* main, long lineId, long exportId, long exitId,
                                     int rowFlags)
{
    main->Add(new wxStaticLine(dialog, lineId, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                               wxS("ID_STATICLINE1")),
              0, wxALL | wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    ExportButtonRow row;
    row.exportButt = new wxButton(dialog, exportId, _("Export"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxS("ID_BUTTON1"));
    row.exportButt->SetToolTip(_("Start export"));
    row.exitButt = new wxButton(dialog, exitId, _("Exit"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_BUTTON2"));
    buttons->Add(row.exportButt, 1, wxALL | wxEXPAND, 5);
    buttons->Add(row.exitButt, 1, wxALL | wxEXPAND, 5);
    // The border is 0, so border bits in rowFlags add no space here; the buttons carry their own 5
    // pixels.
    main->Add(buttons, 0, rowFlags, 0);
    return row;
}
