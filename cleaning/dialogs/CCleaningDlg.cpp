/*
 * Runs the cleaning engine on the one target set by the opener and hands the outcome to the
 * results dialog. The constructor lays out the inherited option controls and ties the cleaning
 * button to the handler, which reads the options anew at each click.
 */
#include "cleaning/dialogs/CCleaningDlg.h"

#include <vector>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "cleaning/CMeshCleaning.h"
#include "cleaning/dialogs/CCleanLogDlg.h"
#include "cleaning/dialogs/CCleanProgressDisplay.h"


CCleaningDlg::CCleaningDlg(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, _("Mesh cleaning"), pos, size, wxDEFAULT_DIALOG_STYLE);
    auto* main = new wxBoxSizer(wxVERTICAL);
    // Must come first: it creates the "Select all" box that the next line places.
    main->Add(CreateOptions(), 0, wxALL | wxEXPAND, 5);
    main->Add(m_selectAllCheck, 0, wxALL, 8);
    main->Add(new wxStaticLine(this, wxID_ANY), 0, wxALL | wxEXPAND, 5);
    main->Add(CreateButtons(_("Clean")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    Bind(wxEVT_BUTTON, &CCleaningDlg::Onm_cleanButtClick, this, ID_CLEANBUTT);
}

CCleaningDlg::~CCleaningDlg() = default;

void CCleaningDlg::Onm_cleanButtClick(wxCommandEvent&)
{
    if (!m_mesh && !m_layer)
        return;
    const CleanParam param = ReadParam();
    // Engine and results are local to the click, so a second run starts without the cancelled
    // state or the results of the first.
    CMeshCleaning cleaning;
    CCleanLogDlg log(this, -1, wxDefaultPosition, wxDefaultSize);
    log.Centre(wxBOTH);
    std::vector<CleanResult> results;
    {
        CCleanProgressDisplay progress(this, _("Mesh cleaning"), m_progressDelayMs);
        cleaning.setProgress(&progress);
        if (m_mesh)
            cleaning.cleanLayers(m_mesh, param, results);
        else
        {
            CleanResult result;
            cleaning.cleanLayer(m_layer, param, result);
            if (!cleaning.wasCancelled())
                results.push_back(result);
        }
    }
    // A cancelled run shows what the layers finished before did, if any.
    if (cleaning.wasCancelled() && results.empty())
        return;
    // In the layer case front() is valid: an uncancelled run has pushed exactly one result, and a
    // cancelled one has already returned above with the vector empty.
    if (m_mesh)
        log.AddResults(results);
    else
        log.AddResult(results.front(), true);
}
