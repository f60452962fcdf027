#pragma once
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "model/IProjectObserver.h"

class CConfiguration;
class CProject;
class CStartDlg;
class orvex_viewerFrame;

// One entry of the start dialog's history columns: a link showing the file's
// bare name (the full path as its tooltip) that opens or imports the file.
class CStartFilePanel : public wxPanel
{
public:
    CStartFilePanel(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~CStartFilePanel() override;

    void SetFile(const wxString& path, int historyIndex);
    void Onm_linkHyperlink(wxHyperlinkEvent& event);

    wxHyperlinkCtrl* m_link = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    CStartDlg* m_startDlg = nullptr;
    wxString m_filePath;
    int m_historyIndex = 0;
    int m_historyKind = 0; // 0 project, 1 import

    static const long ID_HYPERLINKCTRL1;
};

// The modeless greeting shown at start-up: splash picture, two links to a
// short text about the program, "Empty project." and "Open a project."
// buttons, the recent projects and imports as links, "Show on start" and
// "Close". Every action ends by hiding the dialog; it is never shown again.
// As an observer of the project it also goes once a project is opened or
// emptied or a file is imported by any other way (a menu, a tool, a recent
// entry): the user has begun, and it would stand above the work.
class CStartDlg : public wxDialog, public IProjectObserver
{
public:
    CStartDlg(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    ~CStartDlg() override;

    void AddProjectHistory();
    void AddImportHistory();
    void OpenHistoryProject(const wxString& path);
    void ImportHistoryFile(const wxString& path, int historyIndex);

    void Onm_newProjButtClick(wxCommandEvent& event);
    void Onm_loadProjButtClick(wxCommandEvent& event);
    void Onm_showOnStartCheckClick(wxCommandEvent& event);
    void Onm_closeButtClick(wxCommandEvent& event);
    // The two home-page links show the about text shipped in the data folder.
    void OnHomePageLink(wxHyperlinkEvent& event);

    // Full path of the about text ("About.txt" in the data folder).
    wxString AboutTextPath() const;

    // The project whose opening, emptying and imports close the dialog.
    void FollowProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;

    wxHyperlinkCtrl* m_makerLink = nullptr;
    wxBitmapButton* m_loadProjButt = nullptr;
    wxStaticText* m_importHistoryLabel = nullptr;
    wxBoxSizer* m_projHistorySizer = nullptr;
    wxBoxSizer* m_importHistorySizer = nullptr;
    wxStaticText* m_projHistoryLabel = nullptr;
    wxHyperlinkCtrl* m_productLink = nullptr;
    wxBitmapButton* m_newProjButt = nullptr;
    wxBoxSizer* m_mainSizer = nullptr;
    wxButton* m_closeButt = nullptr;
    wxStaticBitmap* m_splashBitmap = nullptr;
    wxCheckBox* m_showOnStartCheck = nullptr;
    wxStaticLine* m_separatorLine = nullptr;
    wxFileDialog* m_openFileDlg = nullptr;
    orvex_viewerFrame* m_frame = nullptr;
    CConfiguration* m_config = nullptr;

    static const long ID_STATICBITMAP1;
    static const long ID_HYPERLINKCTRL1;
    static const long ID_HYPERLINKCTRL2;
    static const long ID_BITMAPBUTTON1;
    static const long ID_BITMAPBUTTON2;
    static const long ID_STATICTEXT1;
    static const long ID_STATICTEXT2;
    static const long ID_STATICLINE1;
    static const long ID_CHECKBOX1;
    static const long ID_BUTTON1;

private:
    void FillColumn(bool imports);
};
