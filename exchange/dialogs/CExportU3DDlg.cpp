/*
 * Puts a modal dialog around one file field and two options and turns a click on the export button
 * into a CIDTFile run. The constructor builds the controls and binds three buttons by id. The
 * picker just fills the text field, and the export handler reads that field, so a typed path
 * counts as much as a picked one. The export and exit handlers share m_exporting: while it is set,
 * both ignore their clicks.
 */
#include "exchange/dialogs/CExportU3DDlg.h"

#include <string>

#include <wx/artprov.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "exchange/CIDTFile.h"
#include "exchange/dialogs/ExportButtonRow.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/WxUtf8.h"

const long CExportU3DDlg::ID_TEXTCTRL1 = wxNewId();
const long CExportU3DDlg::ID_BITMAPBUTTON1 = wxNewId();
const long CExportU3DDlg::ID_CHECKBOX1 = wxNewId();
const long CExportU3DDlg::ID_CHECKBOX2 = wxNewId();
const long CExportU3DDlg::ID_STATICLINE1 = wxNewId();
const long CExportU3DDlg::ID_BUTTON1 = wxNewId();
const long CExportU3DDlg::ID_BUTTON2 = wxNewId();

// Empty because the constructor connects the handlers with Bind; the class declares an event
// table, so it still has to be defined.
wxBEGIN_EVENT_TABLE(CExportU3DDlg, wxDialog)
wxEND_EVENT_TABLE()

CExportU3DDlg::CExportU3DDlg(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // The base was default-constructed, so the window exists from here on; the controls below need
    // it as their parent.
    Create(parent, id, _("Export scene as *.u3d"), pos, size, wxDEFAULT_DIALOG_STYLE, wxS("id"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* fileBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("File"));
    m_fileText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxSize(250, -1), 0,
                                wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    fileBox->Add(m_fileText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_fileButt = new wxBitmapButton(this, ID_BITMAPBUTTON1, wxArtProvider::GetBitmap(toWx(wxART_FOLDER), toWx(wxART_BUTTON)),
                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                    wxS("ID_BITMAPBUTTON1"));
    m_fileButt->SetToolTip(_("Select folder"));
    fileBox->Add(m_fileButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(fileBox, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    m_exaggerationCheck = new wxCheckBox(this, ID_CHECKBOX1, _("Enable exaggeration"), wxDefaultPosition,
                                         wxDefaultSize, 0, wxDefaultValidator, wxS("ID_CHECKBOX1"));
    m_exaggerationCheck->SetValue(true);
    main->Add(m_exaggerationCheck, 0, wxALL | wxALIGN_LEFT, 5);
    m_deleteCheck = new wxCheckBox(this, ID_CHECKBOX2, _("Delete temporary files"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, wxS("ID_CHECKBOX2"));
    m_deleteCheck->SetValue(true);
    main->Add(m_deleteCheck, 0, wxALL | wxALIGN_LEFT, 5);
    const ExportButtonRow row = ExportButtonRow::add(this, main, ID_STATICLINE1, ID_BUTTON1, ID_BUTTON2,
                                                     wxALIGN_RIGHT);
    m_exportButt = row.exportButt;
    m_exitButt = row.exitButt;
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    // Made once and shown on each click. Being a child of this window, it is destroyed along with
    // it.
    m_fileDlg = new wxFileDialog(this, _("Select file"), wxEmptyString, wxS("output.u3d"), wxS("*.u3d"),
                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("wxFileDialog"));

    Bind(wxEVT_BUTTON, &CExportU3DDlg::Onm_fileButtClick, this, ID_BITMAPBUTTON1);
    Bind(wxEVT_BUTTON, &CExportU3DDlg::Onm_exportButtClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &CExportU3DDlg::Onm_exitButtClick, this, ID_BUTTON2);
}

CExportU3DDlg::~CExportU3DDlg() = default;

void CExportU3DDlg::Onm_fileButtClick(wxCommandEvent&)
{
    if (m_fileDlg->ShowModal() == wxID_OK)
        m_fileText->SetValue(m_fileDlg->GetPath());
}

void CExportU3DDlg::Onm_exitButtClick(wxCommandEvent&)
{
    // The export handler touches members after its write returns, so the dialog must not end
    // before that.
    if (!m_exporting)
        EndModal(0);
}

void CExportU3DDlg::Onm_exportButtClick(wxCommandEvent&)
{
    if (m_exporting)
        return;
    // Each path below runs on to the reset in the last line; an early return in between would
    // leave export and exit dead.
    m_exporting = true;
    // Paths are UTF-8 inside the program; an empty field writes nothing.
    const std::string path = toUtf8(m_fileText->GetValue());
    // These two values stand for the empty field; with a path, both are overwritten by the outcome
    // of the write, where 0 means success.
    int result = -1;
    wxString reason = _("No target file is given.");
    if (!path.empty())
    {
        // Without a canvas the origin serves as the scene centre.
        const glm::vec3 centre = m_canvas ? m_canvas->getSceneCentre() : glm::vec3(0.0f);
        CIDTFile file(centre, m_project, path);
        result = file.write(m_exaggerationCheck->GetValue());
        // Copied out here because the file object ends with this block and the message comes after
        // it.
        reason = toWx(file.failureReason());
        if (m_deleteCheck->GetValue())
        {
            // Runs after a failed write too, which may have left one file or none, hence the
            // existence test. A base of "out/scene" gives "out/scene.idtf" and "out/scene.tga".
            for (const char* ext : {".idtf", ".tga"})
            {
                const wxString temporary = toWx(file.getBase() + ext);
                if (wxFileExists(temporary))
                    wxRemoveFile(temporary);
            }
        }
    }
    // A failure says why below the sentence.
    if (result == 0)
        wxMessageBox(_("The u3d was successfully created."), _("Information"), wxOK | wxICON_INFORMATION, nullptr);
    else
        wxMessageBox(_("Could not create u3d file.") + (reason.empty() ? wxString() : wxS("\n\n") + reason),
                     _("Information"), wxOK | wxICON_INFORMATION, nullptr);
    m_exporting = false;
}
