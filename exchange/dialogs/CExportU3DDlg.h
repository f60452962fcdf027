#pragma once

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

class CBasicOpenGLWindow;
class CProject;

// The modal dialog "Export scene as *.u3d": the target file, whether the
// U3D file gets the looping exaggeration animation and whether the IDTF and
// TGA files are deleted afterwards. "Export" writes them through CIDTFile,
// runs the converter and says whether it succeeded, and when not, why; the
// dialog stays open.
//
// The opener sets m_canvas (its scene centre places the light) and
// m_project after construction.
class CExportU3DDlg : public wxDialog
{
public:
    CExportU3DDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~CExportU3DDlg() override;

    // Shows the file dialog; on OK its path replaces the file field's text.
    void Onm_fileButtClick(wxCommandEvent& event);
    // Exports to the file field's path (ignored while an export runs: the
    // converter's wait keeps handling events).
    void Onm_exportButtClick(wxCommandEvent& event);
    // Ends the modal dialog with 0 (not while an export runs).
    void Onm_exitButtClick(wxCommandEvent& event);

    CBasicOpenGLWindow* m_canvas = nullptr;
    CProject* m_project = nullptr;

    wxTextCtrl* m_fileText = nullptr;
    wxBitmapButton* m_fileButt = nullptr;
    wxCheckBox* m_exaggerationCheck = nullptr;
    wxCheckBox* m_deleteCheck = nullptr;
    wxButton* m_exportButt = nullptr;
    wxButton* m_exitButt = nullptr;
    wxFileDialog* m_fileDlg = nullptr;

    static const long ID_TEXTCTRL1;
    static const long ID_BITMAPBUTTON1;
    static const long ID_CHECKBOX1;
    static const long ID_CHECKBOX2;
    static const long ID_STATICLINE1;
    static const long ID_BUTTON1;
    static const long ID_BUTTON2;

private:
    bool m_exporting = false;

    wxDECLARE_EVENT_TABLE();
};
