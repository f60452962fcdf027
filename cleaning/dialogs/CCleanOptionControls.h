#pragma once

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "cleaning/CleanParam.h"

// The cleaning options both cleaning dialogs show: the seven step check
// boxes in an eight-row grid, the merge radius beside "Merge vertices", the
// final size beside "Reduce face count", and "Select all". The dialog that
// owns them binds the check boxes to its own handlers, which call the rules
// here. All boxes start unticked and both value fields enabled.
class CCleanOptionControls
{
public:
    CCleanOptionControls();
    virtual ~CCleanOptionControls();

    // Creates the controls as children of parent and answers the option grid
    // (to be added to the parent's sizer; "Select all" is created but not
    // placed: each dialog puts it where its layout wants it).
    wxSizer* Create(wxWindow* parent);

    // "Merge vertices" changed: the radius field follows its state.
    void MergeToggled();
    // "Reduce face count" changed: the final-size field follows its state.
    void ReduceToggled();
    // "Select all" becomes ticked when all seven options are, else unticked.
    void UpdateSelectAll();
    // "Select all" changed: all seven options take its state (without their
    // handlers running), and both value fields are enabled or disabled.
    void SelectAllToggled();

    // The options as the boxes and fields read now, disabled fields
    // included. A value field supplies the decimal number at the start of
    // its text (what follows it is ignored); a field without one, or with
    // a number that is not finite, supplies 0, which merges only vertices
    // at equal positions and reduces nothing.
    CleanParam ReadParam() const;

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

    // The decimal number at the start of the text (C numeric locale,
    // leading blanks skipped); false when the text does not begin with a
    // finite number.
    static bool LeadingNumber(const wxString& text, double& value);

private:
    // The seven option boxes in the order of the grid.
    wxCheckBox* Option(int k) const;
};
