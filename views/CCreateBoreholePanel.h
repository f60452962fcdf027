#pragma once
#include <functional>
#include <memory>

#include <glm/vec3.hpp>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/panel.h>

#include "model/BoreholeStartEntry.h"
#include "model/IProjectObserver.h"
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CBasicOpenGLWindow;
class CBorehole;
class CBoreholeOpenGLWindow;
class CBoreholeViewWindow;
class CObjects;
class CProject;

// The pane "Edit borehole": name, position (R, H, E), dip direction, dip
// angle, maximum depth and the layer orientation of a borehole. Its main
// button reads "Create" (a new borehole is drilled and joins the scene) or
// "Change" (the current borehole is drilled again when a value changed).
// Invalid input is reported as error-level log messages, every check on
// every press; nothing is built while one fails. E shows where a borehole
// at R, H meets its top surface (a pick, typed R and H); such a found start
// is found again from above the scene when the borehole is drilled, at
// Create and at every Change, so every surface under R and H is drilled
// whatever its height, and E follows the surfaces as they are imported. An
// E the user types is where drilling starts, so surfaces above it are left
// out. A loaded borehole keeps its start on "Change" (the one it was given,
// shown in E, or one found again, E showing the top surface under it) until
// a typed E, a pick or new R and H move it. Where E came from is one value
// (m_start), set where it changes. The project drills and announces; as its
// observer the pane follows the project's current borehole (a new one is
// current at once) and every borehole the user chooses (the current one
// too) in Change mode, loads it again when it changes and lets go of it when
// it leaves.
class CCreateBoreholePanel : public wxPanel, public IProjectObserver
{
public:
    CCreateBoreholePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize);
    ~CCreateBoreholePanel() override;

    // Empties name and position; dip angle "90.0", dip direction "0.0",
    // max depth "100.0". The "Layers" choice, the mode and the current
    // borehole stay.
    void ResetFields();
    // false: Create mode (button "Create", new-borehole button hidden,
    // fields reset); true: Change mode (button "Change", new-borehole
    // button shown).
    void SetMode(bool change);
    // Create mode, as the new-borehole button asks (the current borehole
    // stays set).
    void SetCreateMode();
    // A scene point into the position fields ("%.3lf") in the project's
    // world frame: R = x + reference R, E = y, H = reference H - z. E counts
    // as found by the pane, not typed.
    void SetPosition(const glm::vec3& point);
    // A position picked in the top view (the picking ray's origin, high
    // above the scene): R and H of the point, E the elevation a borehole
    // there starts at.
    void SetPickedPosition(const glm::vec3& point);
    // E for the typed R and H: the elevation where a borehole there meets
    // its top surface, as drilling finds it; empty when R or H is no number
    // or no surface or grid lies under the position.
    void UpdateStartElevation();
    // After the surfaces changed: an E the pane found (not one the user
    // typed, nor the start a loaded borehole was given) is found again, so
    // that it names the top surface under R and H now.
    void FollowSurfaces();
    // Fills the pane from m_curBorehole and switches to Change mode; without
    // one, resets the fields and switches to Create mode.
    void LoadBorehole();
    // Change mode with the project's current borehole (Create mode without
    // one), as the tree's "Edit" asks after the pane was put in Create mode.
    void EditCurrent();
    // The main button: checks every field and creates or changes the borehole.
    void CreateNewBorehole();
    bool IsChangeMode() const { return m_changeMode; }

    // The leading number of a field's text (blanks before it allowed,
    // characters after it ignored). False when the text does not start with
    // a number or the number is not a finite single-precision value.
    static bool ReadNumber(const wxString& text, double& value);

    // What the pane asks of the main window and the object tree; filled at
    // start-up. An empty link is skipped.
    struct Links
    {
        // orvex_viewerFrame::ShowBoreholeView.
        std::function<void(bool)> showBoreholeView;
    };
    Links links;

    // The project the pane drills in; the pane registers as its observer and
    // loads the project's current borehole.
    void SetProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;

    // The 3D view (not owned): its pick mode places the borehole, and a
    // click there (its borehole-position event) fills the position fields.
    void FollowCanvas(CBasicOpenGLWindow* canvas);

    // Set by the main window at start-up (not owned).
    CBasicOpenGLWindow* m_mainCanvas = nullptr;
    CBoreholeOpenGLWindow* m_bhCanvas = nullptr;
    CProject* m_project = nullptr;
    // The project's current borehole, which "Change" edits.
    CBorehole* m_curBorehole = nullptr;

    // Controls.
    wxTextCtrl* m_nameText = nullptr;
    wxBitmapButton* m_newButt = nullptr;
    wxRadioBox* m_layersRadio = nullptr;
    wxTextCtrl* m_rText = nullptr;
    wxTextCtrl* m_hText = nullptr;
    wxTextCtrl* m_eText = nullptr;
    wxBitmapButton* m_pickButt = nullptr;
    wxTextCtrl* m_dipDirText = nullptr;
    wxTextCtrl* m_dipAngleText = nullptr;
    wxTextCtrl* m_depthText = nullptr;
    wxButton* m_okButt = nullptr;

    static const long ID_TEXTCTRL1;
    static const long ID_BITMAPBUTTON2;
    static const long ID_RADIOBOX1;
    static const long ID_STATICTEXT1;
    static const long ID_TEXTCTRL2;
    static const long ID_STATICTEXT2;
    static const long ID_TEXTCTRL3;
    static const long ID_STATICTEXT3;
    static const long ID_TEXTCTRL4;
    static const long ID_BITMAPBUTTON1;
    static const long ID_STATICTEXT4;
    static const long ID_TEXTCTRL5;
    static const long ID_STATICTEXT5;
    static const long ID_TEXTCTRL6;
    static const long ID_STATICTEXT6;
    static const long ID_TEXTCTRL7;
    static const long ID_BUTTON1;

    // Handlers.
    void Onm_okButtClick(wxCommandEvent& event);
    void Onm_newButtClick(wxCommandEvent& event);
    void Onm_pickButtClick(wxCommandEvent& event);

private:
    // The values of a press that passed every check.
    struct Input;
    // Every check in order, each failure logged when report is set; false
    // when one failed.
    bool ReadInput(Input& input, bool report) const;
    void CreateBorehole(const Input& input);
    void ChangeBorehole(const Input& input);
    // Pane, canvas and viewer pane after a create or a change.
    void ShowResult(CBorehole* borehole);
    // Lays the name group and the pane out again.
    void Relayout();
    // The borehole the fields show (Change mode), or null.
    const CBorehole* LoadedBorehole() const { return m_changeMode ? m_curBorehole : nullptr; }
    // The elevation of the top surface under scene x and z, searched from
    // above the scene as drilling does; false for none.
    bool FindTopElevation(double x, double z, double& elevation) const;
    // The same under R and H; false also when R or H is no number.
    bool FindStartElevation(double& elevation) const;
    // E for the loaded borehole: the start it was given, or else the top
    // surface a Change would start it on (its own top when none is found).
    wxString LoadedStartText() const;
    // Whether a search from above the scene would start the loaded borehole
    // on another top surface than the one it begins on.
    bool TopSurfaceMoved(const CBorehole& borehole) const;

    bool m_changeMode = false;
    // The values as LoadBorehole showed them (Change compares with them).
    std::unique_ptr<Input> m_loaded;
    // Where E came from.
    BoreholeStartEntry m_start;
    wxStaticBoxSizer* m_nameSizer = nullptr;
};
