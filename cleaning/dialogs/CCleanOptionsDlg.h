#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "cleaning/CleanParam.h"

// The part both cleaning dialogs share: the seven step check boxes in an
// eight-row grid, the merge radius beside "Merge vertices", the final size
// beside "Reduce face count", "Select all", and their rules. All boxes start
// unticked and both value fields enabled. A derived dialog calls
// wxDialog::Create, then CreateOptions, and places the grid and "Select
// all" in its layout.
class CCleanOptionsDlg : public wxDialog
{
public:
    CCleanOptionsDlg();
    ~CCleanOptionsDlg() override;

    // Creates the option controls, binds their handlers and answers the
    // option grid ("Select all" is created but not placed).
    wxSizer* CreateOptions();
    // Creates the row of the cleaning button (with the given label, bound
    // by the derived dialog) and "Exit" (bound here).
    wxSizer* CreateButtons(const wxString& cleanLabel);

    // "Select all" becomes ticked when all seven options are, else unticked.
    void UpdateSelectAll();

    // "Merge vertices": the radius field follows its state.
    void Onm_mergeCheckClick(wxCommandEvent& event);
    // "Reduce face count": the final-size field follows its state.
    void Onm_reduceCheckClick(wxCommandEvent& event);
    // The five other options.
    void OnOptionCheckClick(wxCommandEvent& event);
    // "Select all": all seven options take its state (without their handlers
    // running), and both value fields are enabled or disabled with it.
    void Onm_selectAllCheckClick(wxCommandEvent& event);
    // "Exit" (each dialog binds its button to it) ends the modal dialog.
    void Onm_exitButtClick(wxCommandEvent& event);

    // The options as the boxes and fields read now, disabled fields
    // included. A value field supplies the decimal number at the start of
    // its text (what follows it is ignored); a field without one, or with
    // a number that is not finite, supplies 0, which merges only vertices
    // at equal positions and reduces nothing.
    CleanParam ReadParam() const;

    // A cleaning run shows its progress (with "Cancel") once it has taken
    // this long.
    long m_progressDelayMs = 300;

    wxCheckBox* m_mergeCheck = nullptr;
    wxTextCtrl* m_radiusText = nullptr;
    wxCheckBox* m_degVertCheck = nullptr;
    wxCheckBox* m_dupFaceCheck = nullptr;
    wxCheckBox* m_degFaceCheck = nullptr;
    wxCheckBox* m_unrefVertCheck = nullptr;
    wxCheckBox* m_zeroAreaCheck = nullptr;
    wxCheckBox* m_reduceCheck = nullptr;
    wxTextCtrl* m_finalSizeText = nullptr;
    wxCheckBox* m_selectAllCheck = nullptr;
    wxButton* m_cleanButt = nullptr;
    wxButton* m_exitButt = nullptr;

    static const long ID_MERGECHECK;
    static const long ID_RADIUSTEXT;
    static const long ID_DEGVERTCHECK;
    static const long ID_DUPFACECHECK;
    static const long ID_DEGFACECHECK;
    static const long ID_UNREFVERTCHECK;
    static const long ID_ZEROAREACHECK;
    static const long ID_REDUCECHECK;
    static const long ID_FINALSIZETEXT;
    static const long ID_SELECTALLCHECK;
    static const long ID_CLEANBUTT;
    static const long ID_EXITBUTT;

    // The decimal number at the start of the text (C numeric locale,
    // leading blanks skipped); false when the text does not begin with a
    // finite number.
    static bool LeadingNumber(const wxString& text, double& value);

private:
    // The seven option boxes in the order of the grid.
    wxCheckBox* Option(int k) const;
};
