#include "cleaning/dialogs/CCleaningDlg.h"

#include <vector>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "cleaning/CMeshCleaning.h"
#include "cleaning/dialogs/CCleanLogDlg.h"

const long CCleaningDlg::ID_CLEANBUTT = wxNewId();
const long CCleaningDlg::ID_EXITBUTT = wxNewId();

CCleaningDlg::CCleaningDlg(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, _("Mesh cleaning"), pos, size, wxDEFAULT_DIALOG_STYLE);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_options.Create(this), 0, wxALL | wxEXPAND, 5);
    main->Add(m_options.m_selectAllCheck, 0, wxALL, 8);
    main->Add(new wxStaticLine(this, wxID_ANY), 0, wxALL | wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_cleanButt = new wxButton(this, ID_CLEANBUTT, _("Clean"));
    m_exitButt = new wxButton(this, ID_EXITBUTT, _("Exit"));
    buttons->Add(m_cleanButt, 0, wxALL, 5);
    buttons->Add(m_exitButt, 0, wxALL, 5);
    main->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    Bind(wxEVT_CHECKBOX, &CCleaningDlg::Onm_mergeCheckClick, this, CCleanOptionControls::ID_MERGECHECK);
    Bind(wxEVT_CHECKBOX, &CCleaningDlg::Onm_reduceCheckClick, this, CCleanOptionControls::ID_REDUCECHECK);
    for (long option : {CCleanOptionControls::ID_DEGVERTCHECK, CCleanOptionControls::ID_DUPFACECHECK,
                        CCleanOptionControls::ID_DEGFACECHECK, CCleanOptionControls::ID_UNREFVERTCHECK,
                        CCleanOptionControls::ID_ZEROAREACHECK})
        Bind(wxEVT_CHECKBOX, &CCleaningDlg::OnOptionCheckClick, this, option);
    Bind(wxEVT_CHECKBOX, &CCleaningDlg::Onm_selectAllCheckClick, this, CCleanOptionControls::ID_SELECTALLCHECK);
    Bind(wxEVT_BUTTON, &CCleaningDlg::Onm_cleanButtClick, this, ID_CLEANBUTT);
    Bind(wxEVT_BUTTON, &CCleaningDlg::Onm_exitButtClick, this, ID_EXITBUTT);
}

CCleaningDlg::~CCleaningDlg() = default;

void CCleaningDlg::UpdateSelectAll()
{
    m_options.UpdateSelectAll();
}

void CCleaningDlg::Onm_mergeCheckClick(wxCommandEvent&)
{
    m_options.MergeToggled();
}

void CCleaningDlg::Onm_reduceCheckClick(wxCommandEvent&)
{
    m_options.ReduceToggled();
}

void CCleaningDlg::OnOptionCheckClick(wxCommandEvent&)
{
    UpdateSelectAll();
}

void CCleaningDlg::Onm_selectAllCheckClick(wxCommandEvent&)
{
    m_options.SelectAllToggled();
}

void CCleaningDlg::Onm_cleanButtClick(wxCommandEvent&)
{
    if (!m_mesh && !m_layer)
        return;
    const CleanParam param = m_options.ReadParam();
    CMeshCleaning cleaning;
    CCleanLogDlg log(this, -1, wxDefaultPosition, wxDefaultSize);
    log.Centre(wxBOTH);
    if (m_mesh)
    {
        std::vector<CleanResult> results;
        cleaning.cleanLayers(m_mesh, param, results);
        log.AddResults(results);
    }
    else
    {
        CleanResult result;
        cleaning.cleanLayer(m_layer, param, result);
        log.AddResult(result, true);
    }
}

void CCleaningDlg::Onm_exitButtClick(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
