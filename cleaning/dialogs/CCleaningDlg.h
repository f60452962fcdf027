#pragma once

#include <wx/button.h>
#include <wx/dialog.h>

#include "cleaning/dialogs/CCleanOptionControls.h"

class CTriangleLayer;
class CTriangleMesh;

// The modal dialog "Mesh cleaning": cleans one surface (all its layers) or
// one layer, chosen in the object tree. The opener sets exactly one target,
// shows the dialog modally and destroys it. "Clean" runs the cleaning engine
// with the ticked steps and shows the results dialog; the dialog stays open
// and "Clean" may run again. It makes no other change (not the project's
// modified flag, not the object tree).
class CCleaningDlg : public wxDialog
{
public:
    CCleaningDlg(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~CCleaningDlg() override;

    // "Select all" from the seven options.
    void UpdateSelectAll();

    void Onm_mergeCheckClick(wxCommandEvent& event);
    void Onm_reduceCheckClick(wxCommandEvent& event);
    void OnOptionCheckClick(wxCommandEvent& event);
    void Onm_selectAllCheckClick(wxCommandEvent& event);
    // Cleans the surface (when set) or else the layer (when set) and shows
    // the results; with neither set nothing happens.
    void Onm_cleanButtClick(wxCommandEvent& event);
    void Onm_exitButtClick(wxCommandEvent& event);

    // The target (not owned): the surface, or else the layer.
    CTriangleMesh* m_mesh = nullptr;
    CTriangleLayer* m_layer = nullptr;

    CCleanOptionControls m_options;
    wxButton* m_cleanButt = nullptr;
    wxButton* m_exitButt = nullptr;

    static const long ID_CLEANBUTT;
    static const long ID_EXITBUTT;
};
