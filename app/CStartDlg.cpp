/*
 * Builds the greeting dialog and the link panels of its two history columns, and passes the user's
 * choice on to the main frame. The constructor lays out empty columns; once m_config is set,
 * FillColumn adds a panel for each history entry, and a click on one comes back to the dialog as a
 * call to open or import. Those paths close the dialog before the frame starts work, so that
 * nothing is covered by it. Closing hides the dialog without destroying it, which is why its
 * members can still be used afterwards. Project events reach it through FollowProject and close it
 * too when the work was started elsewhere.
 */
#include "app/CStartDlg.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "model/CProject.h"
#include "projectfile/CFileIO.h"
#include "view3d/CRessourceLoader.h"

// The ids are drawn at program start, before a dialog can exist, and the Bind calls in the
// constructors use them to tell the controls apart.
const long CStartDlg::ID_STATICBITMAP1 = wxNewId();
const long CStartDlg::ID_HYPERLINKCTRL1 = wxNewId();
const long CStartDlg::ID_HYPERLINKCTRL2 = wxNewId();
const long CStartDlg::ID_BITMAPBUTTON1 = wxNewId();
const long CStartDlg::ID_BITMAPBUTTON2 = wxNewId();
const long CStartDlg::ID_STATICTEXT1 = wxNewId();
const long CStartDlg::ID_STATICTEXT2 = wxNewId();
const long CStartDlg::ID_STATICLINE1 = wxNewId();
const long CStartDlg::ID_CHECKBOX1 = wxNewId();
const long CStartDlg::ID_BUTTON1 = wxNewId();
// Separate from the dialog's constant of the same name. Hyperlink events travel up to the parent
// window, and a shared id would let an entry match the dialog's binding for the home-page links.
const long CStartFilePanel::ID_HYPERLINKCTRL1 = wxNewId();

namespace
{
// The path rebuilt through the file-name class (native separators).
wxString rebuiltPath(const wxString& path)
{
    // GetFullPath joins the parts again but does not make a relative path absolute. Paths that are
    // to be compared must both pass through here.
    return wxFileName(path).GetFullPath();
}
} // namespace

// ----- CStartFilePanel -----

CStartFilePanel::CStartFilePanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_startDlg(dynamic_cast<CStartDlg*>(parent))
{
    // The base was default-constructed, so the window comes into being here; no child may be made
    // earlier. The position and size arguments are ignored. If the parent is not a CStartDlg,
    // m_startDlg is null and clicks on the link do nothing.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    m_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_link = new wxHyperlinkCtrl(this, ID_HYPERLINKCTRL1, _("Label"), wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxNO_BORDER, wxS("ID_HYPERLINKCTRL1"));
    m_link->SetToolTip(_("Load project."));
    m_sizer->Add(m_link, 0, wxALL | wxALIGN_CENTER, 5);
    SetSizer(m_sizer);
    m_sizer->Fit(this);
    m_sizer->SetSizeHints(this);
    Bind(wxEVT_HYPERLINK, &CStartFilePanel::Onm_linkHyperlink, this, ID_HYPERLINKCTRL1);
}

CStartFilePanel::~CStartFilePanel() = default;

// Shows the name without folder and extension, so "models/alpine.orvw" reads "alpine", and keeps
// the full path for the click and the tooltip. The index is the entry's place in its history at
// the time of filling.
void CStartFilePanel::SetFile(const wxString& path, int historyIndex)
{
    m_historyIndex = historyIndex;
    const wxFileName name(path);
    // File names are shown as they are: no character is taken as a mnemonic.
    m_link->SetLabel(wxControl::EscapeMnemonics(name.GetName()));
#ifdef __WXGTK__
    // wxGTK doubles every underscore of a link's label for GTK's mnemonic
    // parser but leaves that parser off, so "a_b" would read "a__b".
    if (GtkWidget* button = static_cast<GtkWidget*>(m_link->GetHandle()); button && GTK_IS_BUTTON(button))
        gtk_button_set_use_underline(GTK_BUTTON(button), TRUE);
#endif
    m_filePath = name.GetFullPath();
    m_link->SetToolTip(m_filePath);
    // The new label differs in width from the placeholder, so the panel has to be measured again
    // or the name could be cut off.
    m_sizer->Layout();
    m_sizer->Fit(this);
    m_sizer->SetSizeHints(this);
    Layout();
}

void CStartFilePanel::Onm_linkHyperlink(wxHyperlinkEvent&)
{
    // Handled here, so no web browser is started for an entry.
    if (!m_startDlg)
        return;
    // m_historyKind is set by whoever creates the panel and defaults to 0, a project; any other
    // value imports.
    if (m_historyKind == 0)
        m_startDlg->OpenHistoryProject(m_filePath);
    else
        m_startDlg->ImportHistoryFile(m_filePath, m_historyIndex);
}

// ----- CStartDlg -----

CStartDlg::CStartDlg(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_frame(dynamic_cast<orvex_viewerFrame*>(parent))
{
    // Above the main window, as a dialog of it: the main window's own
    // dialogs (File > Open's, File > Import's, its questions) come above it,
    // where a dialog kept above every window would cover them.
    Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxFRAME_FLOAT_ON_PARENT | wxFRAME_SHAPED,
           wxS("id"));
    CRessourceLoader resources;

    // Three blocks are stacked in this sizer: picture and links, the grid of buttons and
    // histories, and the bottom row.
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_splashBitmap = new wxStaticBitmap(this, ID_STATICBITMAP1, wxNullBitmap, wxDefaultPosition, wxSize(477, 183),
                                        wxBORDER_SIMPLE, wxS("ID_STATICBITMAP1"));
    top->Add(m_splashBitmap, 0, wxALL | wxALIGN_CENTER, 0);
    auto* links = new wxBoxSizer(wxHORIZONTAL);
    // The links carry no address: they show the about text (OnHomePageLink).
    m_productLink = new wxHyperlinkCtrl(this, ID_HYPERLINKCTRL1, _("Visit Orvex homepage."), wxS("about:orvex"),
                                        wxDefaultPosition, wxDefaultSize,
                                        wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxNO_BORDER, wxS("ID_HYPERLINKCTRL1"));
    m_productLink->SetToolTip(_("Orvex homepage."));
    links->Add(m_productLink, 1, wxALL | wxALIGN_CENTER, 5);
    m_makerLink = new wxHyperlinkCtrl(this, ID_HYPERLINKCTRL2, _("Visit Quandor homepage."), wxS("about:quandor"),
                                      wxDefaultPosition, wxDefaultSize,
                                      wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxNO_BORDER, wxS("ID_HYPERLINKCTRL2"));
    m_makerLink->SetToolTip(_("Quandor homepage."));
    links->Add(m_makerLink, 1, wxALL | wxALIGN_CENTER, 5);
    top->Add(links, 1, wxALL | wxALIGN_CENTER, 5);
    m_mainSizer->Add(top, 0, wxALL | wxALIGN_CENTER, 20);

    // The cells fill row by row in the order of the Add calls, so the empty ones matter: buttons
    // with a gap between them, a blank row, the two headings, then the two columns. That makes 4
    // times 3 = 12 cells; leaving one out would shift all that follow.
    auto* grid = new wxFlexGridSizer(4, 3, 0, 0);
    m_newProjButt = new wxBitmapButton(this, ID_BITMAPBUTTON1, resources.getBitmap(wxS("BUTT_NEW_PROJ")),
                                       wxDefaultPosition, wxSize(55, 55), wxBORDER_NONE, wxDefaultValidator,
                                       wxS("ID_BITMAPBUTTON1"));
    m_newProjButt->SetDefault();
    m_newProjButt->SetToolTip(_("Empty project."));
    grid->Add(m_newProjButt, 0, wxALL | wxALIGN_CENTER, 5);
    grid->Add(50, 20, 0, wxALL | wxALIGN_CENTER, 5);
    m_loadProjButt = new wxBitmapButton(this, ID_BITMAPBUTTON2, resources.getBitmap(wxS("BUTT_LOAD_PROJ")),
                                        wxDefaultPosition, wxSize(55, 55), wxBORDER_NONE, wxDefaultValidator,
                                        wxS("ID_BITMAPBUTTON2"));
    // A window has one default button, so this call replaces the choice of the new-project button
    // above.
    m_loadProjButt->SetDefault();
    m_loadProjButt->SetToolTip(_("Open a project."));
    grid->Add(m_loadProjButt, 0, wxALL | wxALIGN_CENTER, 5);
    // The blank second row of the grid.
    for (int i = 0; i < 3; ++i)
        grid->Add(0, 0, 1, wxALL | wxALIGN_CENTER, 5);
    m_projHistoryLabel = new wxStaticText(this, ID_STATICTEXT1, _("Project history"), wxDefaultPosition,
                                          wxDefaultSize, 0, wxS("ID_STATICTEXT1"));
    grid->Add(m_projHistoryLabel, 1, wxALL | wxALIGN_CENTER, 5);
    grid->Add(0, 0, 1, wxALL | wxALIGN_CENTER, 5);
    m_importHistoryLabel = new wxStaticText(this, ID_STATICTEXT2, _("Import history"), wxDefaultPosition,
                                            wxDefaultSize, 0, wxS("ID_STATICTEXT2"));
    grid->Add(m_importHistoryLabel, 1, wxALL | wxALIGN_CENTER, 5);
    // Empty for now; FillColumn looks this sizer up again through the member and adds the entries.
    m_projHistorySizer = new wxBoxSizer(wxVERTICAL);
    grid->Add(m_projHistorySizer, 0, 0, 0);
    grid->Add(0, 0, 1, wxALL | wxALIGN_CENTER, 5);
    m_importHistorySizer = new wxBoxSizer(wxVERTICAL);
    grid->Add(m_importHistorySizer, 0, 0, 0);
    m_mainSizer->Add(grid, 0, wxALL | wxALIGN_CENTER, 5);

    auto* bottom = new wxBoxSizer(wxVERTICAL);
    m_separatorLine = new wxStaticLine(this, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                       wxS("ID_STATICLINE1"));
    bottom->Add(m_separatorLine, 1, wxEXPAND | wxALL, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_showOnStartCheck = new wxCheckBox(this, ID_CHECKBOX1, _("Show on start"), wxDefaultPosition, wxDefaultSize, 0,
                                        wxDefaultValidator, wxS("ID_CHECKBOX1"));
    // SetValue sends no checkbox event, so the configuration stays unchanged until the user
    // clicks.
    m_showOnStartCheck->SetValue(true);
    row->Add(m_showOnStartCheck, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(0, 0, 1, wxALL, 5);
    m_closeButt = new wxButton(this, ID_BUTTON1, _("Close"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               wxS("ID_BUTTON1"));
    row->Add(m_closeButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    bottom->Add(row, 0, wxEXPAND | wxALL, 0);
    m_mainSizer->Add(bottom, 0, wxEXPAND | wxALL, 0);

    SetSizer(m_mainSizer);
    m_mainSizer->Fit(this);
    // Fits the window to its still empty columns and makes that its smallest size; FillColumn
    // repeats this once entries are in.
    m_mainSizer->SetSizeHints(this);


    Bind(wxEVT_BUTTON, &CStartDlg::Onm_newProjButtClick, this, ID_BITMAPBUTTON1);
    Bind(wxEVT_BUTTON, &CStartDlg::Onm_loadProjButtClick, this, ID_BITMAPBUTTON2);
    Bind(wxEVT_CHECKBOX, &CStartDlg::Onm_showOnStartCheckClick, this, ID_CHECKBOX1);
    Bind(wxEVT_BUTTON, &CStartDlg::Onm_closeButtClick, this, ID_BUTTON1);
    Bind(wxEVT_HYPERLINK, &CStartDlg::OnHomePageLink, this, ID_HYPERLINKCTRL1);
    Bind(wxEVT_HYPERLINK, &CStartDlg::OnHomePageLink, this, ID_HYPERLINKCTRL2);

    // The layout above was computed with the fixed 477 by 183 size given to the control, not from
    // this picture.
    m_splashBitmap->SetBitmap(resources.getBitmap(wxS("SPLASH")));
}

CStartDlg::~CStartDlg() = default;

// Appends one panel for each entry of the chosen history, in the history's order. Existing panels
// are not removed, so a second call for the same column would list its entries twice. Without
// m_config no entries are added and the dialog is merely laid out again.
void CStartDlg::FillColumn(bool imports)
{
    const CFileHistory* history = m_config ? (imports ? &m_config->importHistory : &m_config->projectHistory) : nullptr;
    wxBoxSizer* column = imports ? m_importHistorySizer : m_projHistorySizer;
    if (history)
    {
        for (size_t i = 0; i < history->getCount(); ++i)
        {
            auto* panel = new CStartFilePanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
            // The panel cannot know its column, so the kind is set here; it decides whether a
            // click opens or imports.
            panel->m_historyKind = imports ? 1 : 0;
            panel->SetFile(rebuiltPath(history->getFile(i)), static_cast<int>(i));
            column->Add(panel, 0, 0, 0);
        }
    }
    column->Layout();
    // The dialog grows with its columns: its size and minimum size are taken anew from the whole
    // content.
    m_mainSizer->Fit(this);
    m_mainSizer->SetSizeHints(this);
    Layout();
}

// m_config must be set before this call, or the column stays empty.
void CStartDlg::AddProjectHistory()
{
    FillColumn(false);
}

void CStartDlg::AddImportHistory()
{
    FillColumn(true);
}

void CStartDlg::OpenHistoryProject(const wxString& path)
{
    // Out of the way first: long work shows a progress dialog that holds
    // every window, this one included, until it ends.
    Close();
    if (m_frame)
        m_frame->OpenProject(path);
}

// The index handed over by the panel is deliberately unnamed and unused, because it may point at
// another entry by now.
void CStartDlg::ImportHistoryFile(const wxString& path, int)
{
    const wxString file = rebuiltPath(path);
    // The import history may have changed since the dialog was built, so
    // the entry's options are looked up by its path now; a path that left
    // the history imports unflipped with corrected normals.
    ImportFlags flags;
    flags.flipYZ = false;
    flags.corrNorm = true;
    if (m_config)
    {
        for (size_t i = 0; i < m_config->importHistory.getCount(); ++i)
        {
            // Both sides are rebuilt the same way, so differing separators do not hide a match.
            // The first match wins, and its current index i fetches the flags: a file listed third
            // when the dialog was filled but first now is read with index 0.
            if (rebuiltPath(m_config->importHistory.getFile(i)) == file)
            {
                flags = m_config->getImportFlags(static_cast<int>(i));
                break;
            }
        }
    }
    // The flags are settled by now, and the dialog goes before the import can show its progress.
    Close();
    if (m_frame)
        m_frame->ImportFile(file, flags.flipYZ, flags.corrNorm);
}

// Just leaves the dialog; the project held by the main window is not touched here.
void CStartDlg::Onm_newProjButtClick(wxCommandEvent&)
{
    Close();
}

void CStartDlg::Onm_loadProjButtClick(wxCommandEvent&)
{
    // Made on first use: a native file dialog is slow to build.
    if (!m_openFileDlg)
        m_openFileDlg = new wxFileDialog(this, _("Select file"), wxEmptyString, wxEmptyString, wxS("*.orvw"),
                                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                                         wxS("wxFileDialog"));
    // The file dialog is kept between clicks, so it is centred again each time in case this window
    // has moved.
    m_openFileDlg->CentreOnParent(wxBOTH);
    // Cancelling leaves the start dialog open for another choice.
    if (m_openFileDlg->ShowModal() != wxID_OK)
        return;
    // The path is read before Close, and the frame gets its own rebuilt copy.
    const wxString path = rebuiltPath(m_openFileDlg->GetPath());
    Close();
    if (m_frame)
        m_frame->OpenProject(path);
}

// Changes the setting in memory; nothing is written to disk here.
void CStartDlg::Onm_showOnStartCheckClick(wxCommandEvent&)
{
    if (m_config)
        m_config->showSplash = m_showOnStartCheck->GetValue();
}

void CStartDlg::Onm_closeButtClick(wxCommandEvent&)
{
    Close();
}

// From this call on, projectChanged receives the project's events. A null project is ignored.
void CStartDlg::FollowProject(CProject* project)
{
    if (project)
        project->addObserver(this);
}

void CStartDlg::projectChanged(const ProjectEvent& event)
{
    // Before the file is read: a long read shows a progress dialog, and a
    // failed one a message, neither of which this dialog may cover.
    using Kind = ProjectEvent::Kind;
    // When the dialog started the work itself it is hidden already, and IsShown keeps the event
    // from closing it a second time.
    if ((event.kind == Kind::Emptied || event.kind == Kind::Reading) && IsShown())
        Close();
}

// The configured folder must end in a separator, since the name is appended directly: "Data/"
// gives "Data/About.txt". The fallback below the working directory brings its own slashes.
wxString CStartDlg::AboutTextPath() const
{
    if (m_config && !m_config->dataDir.empty())
        return m_config->dataDir + wxS("About.txt");
    return wxFileName::GetCwd() + wxS("/Data/About.txt");
}

// The event is not skipped, so wx does not go on to open the link's address in a browser.
void CStartDlg::OnHomePageLink(wxHyperlinkEvent&)
{
    // The dialog stays open; the text is shown above it.
    wxString text;
    CFileIO io;
    // If the file cannot be read, a built-in sentence takes its place, so the box is not left
    // without text.
    if (!io.readTextFile(AboutTextPath(), text))
        text = _("Orvex - a viewer for 3D geological subsurface models.");
    // Trim cuts white space at the end, such as the file's last line break, which would add blank
    // space to the box.
    wxMessageDialog about(this, text.Trim(), _("About Orvex"), wxOK | wxICON_INFORMATION);
    about.ShowModal();
}
