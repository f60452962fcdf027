/*
 * Collects an output file, a size in pixels and, for the 3D view, a camera, then has the connected
 * view render itself into an image. The views are tried in the order 3D canvas, cross section,
 * borehole; attaching one of the latter two removes the camera choice. The choice is a copy of the
 * canvas's camera names, refreshed on camera events and compared again just before rendering.
 * While the ratio is fixed, an edit of one size recomputes the other through KeepRatio, which
 * writes without change events so that the two fields do not drive each other.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CRenderOffscreenPanel.h"

#include <climits>
#include <cmath>
#include <string>

#include <wx/artprov.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "view3d/CBasicOpenGLWindow.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/FieldNumbers.h"
#include "model/WxUtf8.h"

const long CRenderOffscreenPanel::ID_FILETEXT = wxNewId();
const long CRenderOffscreenPanel::ID_FILEBUTT = wxNewId();
const long CRenderOffscreenPanel::ID_CAMERACHOICE = wxNewId();
const long CRenderOffscreenPanel::ID_WIDTHTEXT = wxNewId();
const long CRenderOffscreenPanel::ID_HEIGHTTEXT = wxNewId();
const long CRenderOffscreenPanel::ID_FIXEDRATIOCHECK = wxNewId();
const long CRenderOffscreenPanel::ID_RATIOTEXT = wxNewId();
const long CRenderOffscreenPanel::ID_WINDOWSIZEBUTT = wxNewId();
const long CRenderOffscreenPanel::ID_TRANSPARENTCHECK = wxNewId();
const long CRenderOffscreenPanel::ID_RENDERBUTT = wxNewId();

namespace
{
// x + 0.5 truncated toward zero, when that fits an int.
bool roundedInt(double x, int& value)
{
    // For positive sizes this rounds to the nearest whole number: 666.67 becomes 667.17 and then
    // 667, 576.4 becomes 576. NaN, infinity and values beyond int are refused before the cast,
    // which would be undefined for them, and value stays untouched.
    const double r = std::trunc(x + 0.5);
    if (!std::isfinite(r) || r < INT_MIN || r > INT_MAX)
        return false;
    value = static_cast<int>(r);
    return true;
}

// Replaces a field's text without a change event, keeping the caret at the end
// so typing continues naturally.
void replaceText(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
    field->SetInsertionPointEnd();
}
} // namespace

CRenderOffscreenPanel::CRenderOffscreenPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* fileBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("File output"));
    // The path may be typed or chosen with the button beside it.
    m_fileText = new wxTextCtrl(fileBox->GetStaticBox(), ID_FILETEXT, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize);
    fileBox->Add(m_fileText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_fileButt = new wxBitmapButton(fileBox->GetStaticBox(), ID_FILEBUTT,
                                    wxArtProvider::GetBitmap(toWx(wxART_FILE_SAVE), toWx(wxART_BUTTON)));
    fileBox->Add(m_fileButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(fileBox, 0, wxALL | wxEXPAND, 5);

    m_cameraSizer = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Render camera"));
    m_cameraChoice = new wxChoice(m_cameraSizer->GetStaticBox(), ID_CAMERACHOICE);
    m_cameraSizer->Add(m_cameraChoice, 1, wxALL | wxEXPAND, 5);
    top->Add(m_cameraSizer, 0, wxALL | wxEXPAND, 5);

    auto* resBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Resolution"));
    wxWindow* resParent = resBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 3, 0, 0);
    // The filter limits which characters can be typed. Empty text or a zero still gets through, so
    // the render button checks the sizes itself.
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    grid->Add(new wxStaticText(resParent, wxID_ANY, _("Width")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_widthText = new wxTextCtrl(resParent, ID_WIDTHTEXT, wxS("1024"), wxDefaultPosition, wxDefaultSize, 0, numeric);
    grid->Add(m_widthText, 1, wxALL | wxEXPAND, 5);
    grid->Add(new wxStaticText(resParent, wxID_ANY, _("px")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(new wxStaticText(resParent, wxID_ANY, _("Height")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_heightText = new wxTextCtrl(resParent, ID_HEIGHTTEXT, wxS("1024"), wxDefaultPosition, wxDefaultSize, 0, numeric);
    grid->Add(m_heightText, 1, wxALL | wxEXPAND, 5);
    grid->Add(new wxStaticText(resParent, wxID_ANY, _("px")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Fills the first cell of the third row, so that the check box stands in the column of the
    // size fields.
    grid->AddStretchSpacer();
    m_fixedRatioCheck = new wxCheckBox(resParent, ID_FIXEDRATIOCHECK, _("Fixed ratio"));
    m_fixedRatioCheck->SetValue(false);
    grid->Add(m_fixedRatioCheck, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_ratioText = new wxTextCtrl(resParent, ID_RATIOTEXT, wxEmptyString, wxDefaultPosition, wxSize(50, -1));
    // Matches the unticked box; Onm_fixedRatioCheckClick switches the field together with the
    // tick.
    m_ratioText->Disable();
    grid->Add(m_ratioText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    resBox->Add(grid, 0, wxALL | wxEXPAND, 0);
    m_windowSizeButt = new wxButton(resParent, ID_WINDOWSIZEBUTT, _("Get window size"));
    resBox->Add(m_windowSizeButt, 0, wxALL | wxEXPAND, 5);
    top->Add(resBox, 0, wxALL | wxEXPAND, 5);

    m_transparentCheck = new wxCheckBox(this, ID_TRANSPARENTCHECK, _("Transparent background"));
    m_transparentCheck->SetValue(false);
    top->Add(m_transparentCheck, 0, wxALL | wxEXPAND, 5);
    m_renderButt = new wxButton(this, ID_RENDERBUTT, _("Render"));
    top->Add(m_renderButt, 0, wxALL | wxEXPAND, 5);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);


    m_fileButt->Bind(wxEVT_BUTTON, &CRenderOffscreenPanel::Onm_fileButtClick, this);
    m_widthText->Bind(wxEVT_TEXT, &CRenderOffscreenPanel::Onm_widthTextText, this);
    m_heightText->Bind(wxEVT_TEXT, &CRenderOffscreenPanel::Onm_heightTextText, this);
    m_fixedRatioCheck->Bind(wxEVT_CHECKBOX, &CRenderOffscreenPanel::Onm_fixedRatioCheckClick, this);
    m_windowSizeButt->Bind(wxEVT_BUTTON, &CRenderOffscreenPanel::Onm_windowSizeButtClick, this);
    m_renderButt->Bind(wxEVT_BUTTON, &CRenderOffscreenPanel::Onm_renderButtClick, this);
}

CRenderOffscreenPanel::~CRenderOffscreenPanel() = default;

void CRenderOffscreenPanel::setCanvas(CBasicOpenGLWindow* canvas)
{
    m_canvas = canvas;
    if (!canvas)
        return;
    // The choice is not filled here; that happens with the next camera event or a call of
    // FillCameraChoice.
    canvas->Bind(EVT_CAMERA_CHANGED, &CRenderOffscreenPanel::OnCameraChanged, this);
}

void CRenderOffscreenPanel::FollowCameraList()
{
    if (!m_cameraChoice || !m_canvas)
        return;
    const std::vector<std::string> names = m_canvas->getCameraNames();
    // A camera that merely moved raises the same event as a changed list, so the choice is rebuilt
    // just when the count, the order or a name differs.
    bool same = names.size() == m_cameraChoice->GetCount();
    for (size_t i = 0; same && i < names.size(); ++i)
        same = toUtf8(m_cameraChoice->GetString(static_cast<unsigned int>(i))) == names[i];
    if (same)
        return;
    // The chosen camera stays chosen where it now stands.
    const int selected = m_cameraChoice->GetSelection();
    // Saved before FillCameraChoice, which clears the choice and selects entry 0.
    const std::string chosen =
        selected == wxNOT_FOUND ? std::string() : toUtf8(m_cameraChoice->GetString(static_cast<unsigned int>(selected)));
    FillCameraChoice();
    // The search goes by name, as positions may have shifted: with A, B, C listed and C chosen,
    // removing A leaves B, C and selects 1. If no name matches, for instance after a rename, the
    // first camera stays selected.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == chosen)
            m_cameraChoice->SetSelection(static_cast<int>(i));
}

void CRenderOffscreenPanel::FillCameraChoice()
{
    if (!m_cameraChoice)
        return;
    m_cameraChoice->Clear();
    if (!m_canvas)
        return;
    for (const std::string& name : m_canvas->getCameraNames())
        m_cameraChoice->Append(toWx(name));
    // Preselects a camera so that rendering works without opening the choice. An empty list leaves
    // no selection, which ChosenCameraIndex reports.
    if (m_cameraChoice->GetCount() > 0)
        m_cameraChoice->SetSelection(0);
}

// This view renders without a camera argument, so the camera group is removed and not brought
// back.
void CRenderOffscreenPanel::AttachToBoreholeView(CBoreholeOpenGLWindow* canvas)
{
    m_boreholeCanvas = canvas;
    DropCameraChoice();
}

void CRenderOffscreenPanel::AttachToCrossSectionView(CCrossSecOpenGLWindow* canvas)
{
    m_crossSecCanvas = canvas;
    DropCameraChoice();
}

void CRenderOffscreenPanel::DropCameraChoice()
{
    // A null sizer means that the group is already gone, so a second attach leaves the layout
    // alone.
    if (!m_cameraSizer)
        return;
    // The choice leaves the group and is destroyed; removing the group from
    // the top-level layout deletes the group (and its box).
    m_cameraSizer->Detach(m_cameraChoice);
    // The pointer is cleared after the control is destroyed, because FollowCameraList,
    // FillCameraChoice and ChosenCameraIndex test it for null.
    m_cameraChoice->Destroy();
    m_cameraChoice = nullptr;
    GetSizer()->Remove(m_cameraSizer);
    m_cameraSizer = nullptr;
    // The panel and its minimum size shrink to the groups that remain.
    GetSizer()->Layout();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
}

void CRenderOffscreenPanel::Onm_fileButtClick(wxCommandEvent&)
{
    // Made on first use: a native file dialog is slow to build.
    if (!m_fileDialog)
        m_fileDialog = new wxFileDialog(this, _("Select file"), wxEmptyString, wxEmptyString, _("*.png"),
                                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                                        wxS("wxFileDialog"));
    // The dialog is a child of the panel and is kept for later clicks. Cancel leaves the path in
    // the field as it was.
    if (m_fileDialog->ShowModal() == wxID_OK)
        m_fileText->ChangeValue(m_fileDialog->GetPath());
}

void CRenderOffscreenPanel::Onm_fixedRatioCheckClick(wxCommandEvent&)
{
    const bool ticked = m_fixedRatioCheck->GetValue();
    m_ratioText->Enable(ticked);
    if (!ticked)
        return;
    // A ratio needs two positive sizes; otherwise the last ratio stays.
    double w = 0.0, h = 0.0;
    if (leadingDouble(m_widthText->GetValue(), w) && leadingDouble(m_heightText->GetValue(), h) && w > 0.0 &&
        h > 0.0)
        m_ratio = w / h;
    // The field shows two decimals while m_ratio keeps the full quotient. For 1920 by 1080 it
    // shows 1.78, but KeepRatio divides 1920 by the unrounded ratio and gets 1080, where 1.78
    // would give 1079.
    m_ratioText->ChangeValue(wxString::Format(wxS("%.2lf"), m_ratio));
}

// Runs on each change event of a size field, thus also while a number is still being typed: the
// first digit of 1920 already updates the other field.
void CRenderOffscreenPanel::KeepRatio(wxTextCtrl* edited, wxTextCtrl* other, bool editedIsWidth)
{
    if (!m_fixedRatioCheck->GetValue())
        return;
    // A field being cleared or holding no number leaves both fields alone.
    double value = 0.0;
    int whole = 0;
    if (!leadingDouble(edited->GetValue(), value) || !roundedInt(value, whole))
        return;
    // The edited field is brought to a whole number first: a pasted 800.6 becomes 801.
    replaceText(edited, wxString::Format(wxS("%d"), whole));
    // Read back so that the other size follows from the whole number now shown, not from the
    // fraction entered.
    double again = 0.0;
    if (!leadingDouble(edited->GetValue(), again))
        return;
    int matching = 0;
    // m_ratio is width over height, so a width is divided by it and a height multiplied. With a
    // ratio of 1.5, a width of 1000 gives 666.67, rounded to 667. A result that does not fit an
    // int leaves the other field alone.
    if (!roundedInt(editedIsWidth ? again / m_ratio : m_ratio * again, matching))
        return;
    // ChangeValue sends no change event. With one, the height 667 would yield a width of 1000.5,
    // rounded to 1001, and overwrite the 1000 just typed.
    other->ChangeValue(wxString::Format(wxS("%d"), matching));
}

void CRenderOffscreenPanel::Onm_widthTextText(wxCommandEvent&) { KeepRatio(m_widthText, m_heightText, true); }

void CRenderOffscreenPanel::Onm_heightTextText(wxCommandEvent&) { KeepRatio(m_heightText, m_widthText, false); }

void CRenderOffscreenPanel::Onm_windowSizeButtClick(wxCommandEvent&)
{
    int width = 0, height = 0;
    if (m_canvas)
    {
        width = m_canvas->getCanvasWidth();
        height = m_canvas->getCanvasHeight();
    }
    else if (m_crossSecCanvas)
    {
        width = m_crossSecCanvas->getDrawWidth();
        height = m_crossSecCanvas->getDrawHeight();
    }
    else if (m_boreholeCanvas)
    {
        width = m_boreholeCanvas->getDrawWidth();
        height = m_boreholeCanvas->getDrawHeight();
    }
    else
        return;
    // Written without change events, so KeepRatio does not run and both sizes arrive as the view
    // has them, even while the ratio is fixed.
    m_widthText->ChangeValue(wxString::Format(wxS("%d"), width));
    m_heightText->ChangeValue(wxString::Format(wxS("%d"), height));
}

// Needs m_canvas to be set; the render handler calls it in that branch alone. Returns an index
// into the canvas's present camera list, or -1 after logging the reason.
int CRenderOffscreenPanel::ChosenCameraIndex()
{
    const std::vector<std::string> names = m_canvas->getCameraNames();
    const int selected = m_cameraChoice ? m_cameraChoice->GetSelection() : wxNOT_FOUND;
    if (selected == wxNOT_FOUND)
    {
        wxLogError(_("No render camera selected."));
        return -1;
    }
    const std::string chosen = toUtf8(m_cameraChoice->GetString(static_cast<unsigned int>(selected)));
    // The index counts only if the same name still stands there. With A, B, C listed and C chosen
    // at 2, removing A leaves two names, so 2 is out of range and the search below finds C at 1.
    if (selected < static_cast<int>(names.size()) && names[static_cast<size_t>(selected)] == chosen)
        return selected;
    // The camera list changed since the choice was filled: list the cameras
    // anew and render the chosen camera where it now stands.
    FillCameraChoice();
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (names[i] == chosen)
        {
            m_cameraChoice->SetSelection(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    // FillCameraChoice has selected the first camera by now, but it is not rendered in place of
    // the lost one; the user has to press the button again.
    wxLogError(_("The camera \"%s\" no longer exists. Choose the render camera again."),
               toWx(chosen));
    return -1;
}

void CRenderOffscreenPanel::Onm_renderButtClick(wxCommandEvent&)
{
    // The checks run from the file to the sizes and then the camera, and the first refusal ends
    // the click before a view is asked to render.
    if (m_fileText->GetValue().empty())
    {
        wxLogError(_("No output file specified."));
        return;
    }
    if (m_widthText->GetValue().empty() || m_heightText->GetValue().empty())
    {
        wxLogError(_("Check output parameter."));
        return;
    }
    // An image needs a whole number of at least one pixel each way; a field
    // without a leading integer or with zero or less is refused the same way.
    int width = 0, height = 0;
    // Both sizes must pass: 1 by 1 is the smallest image accepted, while 0 by 600 is refused.
    if (!leadingInt(m_widthText->GetValue(), width) || !leadingInt(m_heightText->GetValue(), height) || width < 1 ||
        height < 1)
    {
        wxLogError(_("Check output parameter."));
        return;
    }
    const wxString path = m_fileText->GetValue();
    const bool transparent = m_transparentCheck->GetValue();
    bool written = false;
    if (m_canvas)
    {
        // A negative index has already been reported by ChosenCameraIndex, so the handler returns
        // without a second message.
        const int camera = ChosenCameraIndex();
        if (camera < 0)
            return;
        written = m_canvas->renderToImage(camera, width, height, path, transparent);
    }
    else if (m_crossSecCanvas)
        written = m_crossSecCanvas->renderToImage(width, height, path, transparent);
    else if (m_boreholeCanvas)
        written = m_boreholeCanvas->renderToImage(width, height, path, transparent);
    else
        return;
    // The canvas reports its own failures; success is told here.
    if (written && onImageWritten)
        onImageWritten(path);
}

void CRenderOffscreenPanel::OnCameraChanged(wxCommandEvent& event)
{
    // Serves any camera event; when the names are unchanged, FollowCameraList returns early and
    // the user's selection is not touched.
    FollowCameraList();
    // The other views that follow the camera hear it too.
    event.Skip();
}
