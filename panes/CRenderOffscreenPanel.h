#pragma once
#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

class CBasicOpenGLWindow;
class CBoreholeOpenGLWindow;
class CCrossSecOpenGLWindow;

// Renders a view into a PNG file of a size the user types, independent of
// the window's size on screen. The pane has exactly one render target: a
// camera of the 3D canvas (main window), or the 2D canvas of the borehole or
// cross-section viewer that hosts it. The pane only collects the parameters;
// the canvas renders and writes the file and reports its own failures.
class CRenderOffscreenPanel : public wxPanel
{
public:
    CRenderOffscreenPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize);
    ~CRenderOffscreenPanel() override;

    // The 3D canvas whose cameras the pane renders; the camera list follows
    // the canvas's camera-changed event (new, renamed and deleted cameras).
    void setCanvas(CBasicOpenGLWindow* canvas);
    // Lists the 3D canvas's cameras in list order (entry i names camera i)
    // and selects the first.
    void FillCameraChoice();
    // Binds the pane to a viewer canvas and drops the camera choice.
    void AttachToBoreholeView(CBoreholeOpenGLWindow* canvas);
    void AttachToCrossSectionView(CCrossSecOpenGLWindow* canvas);

    // Render targets (not owned); the first set one in this order is used.
    CBasicOpenGLWindow* m_canvas = nullptr;
    CCrossSecOpenGLWindow* m_crossSecCanvas = nullptr;
    CBoreholeOpenGLWindow* m_boreholeCanvas = nullptr;
    // Told the path of every image written, so the window can say so.
    std::function<void(const wxString&)> onImageWritten;
    // Width divided by height while "Fixed ratio" is ticked.
    double m_ratio = 1.0;
    // Save dialog for the output file, reused for every choice (owned).
    wxFileDialog* m_fileDialog = nullptr;

    // ----- controls -----
    wxTextCtrl* m_fileText = nullptr;
    wxBitmapButton* m_fileButt = nullptr;
    wxStaticBoxSizer* m_cameraSizer = nullptr; // null once bound to a viewer
    wxChoice* m_cameraChoice = nullptr;        // null once bound to a viewer
    wxTextCtrl* m_widthText = nullptr;
    wxTextCtrl* m_heightText = nullptr;
    wxCheckBox* m_fixedRatioCheck = nullptr;
    wxTextCtrl* m_ratioText = nullptr;
    wxButton* m_windowSizeButt = nullptr;
    wxCheckBox* m_transparentCheck = nullptr;
    wxButton* m_renderButt = nullptr;

    static const long ID_FILETEXT;
    static const long ID_FILEBUTT;
    static const long ID_CAMERACHOICE;
    static const long ID_WIDTHTEXT;
    static const long ID_HEIGHTTEXT;
    static const long ID_FIXEDRATIOCHECK;
    static const long ID_RATIOTEXT;
    static const long ID_WINDOWSIZEBUTT;
    static const long ID_TRANSPARENTCHECK;
    static const long ID_RENDERBUTT;

    // ----- handlers -----
    void Onm_fileButtClick(wxCommandEvent& event);
    void Onm_widthTextText(wxCommandEvent& event);
    void Onm_heightTextText(wxCommandEvent& event);
    void Onm_fixedRatioCheckClick(wxCommandEvent& event);
    void Onm_windowSizeButtClick(wxCommandEvent& event);
    void Onm_renderButtClick(wxCommandEvent& event);

private:
    // Removes the "Render camera" group from the layout (viewer panes render
    // with their canvas's own camera).
    void DropCameraChoice();
    // The camera list again when the canvas's cameras differ from it.
    void FollowCameraList();
    // The camera list index to render: the chosen entry, looked up by name in
    // the canvas's current list so a list changed since the choice was filled
    // never renders the wrong camera. -1 (after telling the user) when the
    // chosen camera no longer exists.
    int ChosenCameraIndex();
    // Keeps the other size field in step with the edited one while the ratio
    // is fixed.
    void KeepRatio(wxTextCtrl* edited, wxTextCtrl* other, bool editedIsWidth);

private:
    // The canvas's camera-changed event (bound by FollowCamera / setCanvas).
    void OnCameraChanged(wxCommandEvent& event);
};
