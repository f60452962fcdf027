#pragma once


#include "cleaning/dialogs/CCleanOptionsDlg.h"

class CTriangleLayer;
class CTriangleMesh;

// The modal dialog "Mesh cleaning": cleans one surface (all its layers) or
// one layer, chosen in the object tree. The opener sets exactly one target,
// shows the dialog modally and destroys it. "Clean" runs the cleaning engine
// with the ticked steps and shows the results dialog; the dialog stays open
// and "Clean" may run again. It makes no other change (not the project's
// modified flag, not the object tree).
class CCleaningDlg : public CCleanOptionsDlg
{
public:
    CCleaningDlg(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~CCleaningDlg() override;

    // Cleans the surface (when set) or else the layer (when set) and shows
    // the results; with neither set nothing happens. A long run shows its
    // progress and may be cancelled: the layer being cleaned then stays as
    // it was, and only the results of layers finished before are shown.
    void Onm_cleanButtClick(wxCommandEvent& event);

    // The target (not owned): the surface, or else the layer.
    CTriangleMesh* m_mesh = nullptr;
    CTriangleLayer* m_layer = nullptr;


};
