#pragma once
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>

class CConfiguration;

// The modal dialog of File > Import: the user gathers grid and surface files
// and sets "Correct normals" and "Flip y-z". It imports nothing itself; after
// "Ok" the caller reads m_filePaths (in order) and the two check boxes.
class CImportDlg : public wxDialog
{
public:
    CImportDlg(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    ~CImportDlg() override;

    // Appends one row per path (the list control is not emptied first) and
    // widens the list so that every path shows whole.
    void FillList();
    // Asks, then removes the selected rows and their paths.
    void RemoveSelected();

    // "Flip y-z" matters only for surface files: true when any listed
    // extension is exactly "dxf", "ts" or "mx".
    static bool IsFlipRelevant(const wxString& path);

    wxArrayString m_filePaths;
    wxListCtrl* m_fileList = nullptr;
    wxCheckBox* m_corrNormCheck = nullptr;
    wxCheckBox* m_flipYZCheck = nullptr;
    wxFileDialog* m_fileDlg = nullptr;
    wxButton* m_addButt = nullptr;
    wxButton* m_removeButt = nullptr;
    wxButton* m_clearButt = nullptr;
    wxButton* m_okButt = nullptr;
    wxButton* m_cancelButt = nullptr;
    CConfiguration* m_config = nullptr;

    static const long ID_LISTCTRL1;
    static const long ID_BUTTON1;
    static const long ID_BUTTON2;
    static const long ID_BUTTON5;
    static const long ID_CHECKBOX2;
    static const long ID_CHECKBOX1;
    static const long ID_BUTTON3;
    static const long ID_BUTTON4;

    void Onm_addButtClick(wxCommandEvent& event);
    void Onm_removeButtClick(wxCommandEvent& event);
    void Onm_clearButtClick(wxCommandEvent& event);
    void Onm_okButtClick(wxCommandEvent& event);
    void Onm_cancelButtClick(wxCommandEvent& event);

    // Adds paths as a confirmed file dialog does (the list is rebuilt), then
    // runs the "Flip y-z" check of Add.
    void AddPaths(const wxArrayString& paths);

    // The path column's width before any path is listed.
    static constexpr int PATH_COLUMN_WIDTH = 300;

private:
    // The path column as wide as the longest path, the list and the dialog
    // wide enough to show it (up to most of the screen).
    void FitToPaths();
    // Enables "Flip y-z" once a listed path is a surface file.
    void EnableFlipIfNeeded();
};
