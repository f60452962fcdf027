#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <wx/panel.h>

#include "model/IProjectObserver.h"

class CBasicOpenGLWindow;
class CCrossSection;
class CObjects;
class CProject;
class wxBitmapButton;
class wxButton;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListCtrl;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

// The pane "Edit cross section": name, line colour, label font size and the
// list of the line's points (from clicks in the top view, typed coordinates
// or boreholes). Its main button reads "Create" (a new section, held by the
// pane alone until the button hands it to the scene) or "Change" (a section
// of the scene). The button hands the section to the project, which cuts it
// through every surface and grid when its points changed and announces it
// (the tree lists it, the viewer shows it); the pane shows the section viewer.
// As an observer of the project it follows the project's current section
// (a new one is current at once) and every section the user chooses (the
// current one too), lets go of a section that is deleted or emptied away,
// and lists coordinates in the project's world frame. A section being made
// in Create mode stays until a section is chosen (the tree's Show, Edit or
// a double click) or the project is emptied; selecting a tree item alone,
// or the current section going, leaves it.
//
// Row i of the point list and entry i of the point sources describe line
// point i of the current section; the section may hold one more point, the
// trailing preview point that follows the mouse.
class CCreateCrossSectionPanel : public wxPanel, public IProjectObserver
{
public:
    // What the pane asks of the main window; an empty entry is skipped.
    struct Links
    {
        // orvex_viewerFrame::ShowCrossSectionView.
        std::function<void(bool)> showCrossSectionView;
    };

    CCreateCrossSectionPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize);
    // Frees the section of Create mode (see ReleaseUnsavedSection).
    ~CCreateCrossSectionPanel() override;

    // The 3D view (not owned), set by the main window at start-up: clicks
    // in its section pick mode add points (its section-point events), and
    // leaving the mode drops the preview point.
    void SetMainCanvas(CBasicOpenGLWindow* canvas);
    // The project whose sections the pane makes and edits; the pane
    // registers as its observer.
    void SetProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;
    Links links;

    // false: Create mode with a new section (the unsaved one held before is
    // freed); true: Change mode with the current section.
    void SetMode(bool change);
    void SetChangeMode();
    bool IsChangeMode() const { return m_changeMode; }
    // The section the pane shows next; LoadCrossSection fills the pane from
    // it. An unsaved section of Create mode that is replaced is freed.
    void SetCurrentSection(CCrossSection* section);
    CCrossSection* GetCurrentSection() const { return m_curSection; }
    // Empties the name field and the point list and forgets the sources.
    void ClearPoints();
    // Fills the pane from the current section (Change mode); without one,
    // Create mode with a new section.
    void LoadCrossSection();
    // Change mode with the project's current section (Create mode without
    // one), as the tree's "Edit" asks after the pane was put in Create mode.
    void EditCurrent();
    // Appends a point from the mouse, typed coordinates (borehole -1) or a
    // borehole; a preview only moves the line's loose end.
    void AddPoint(const glm::vec3& point, int boreholeIndex, bool preview);
    void AppendSectionPoint(const glm::vec3& point, bool preview);
    // Drops the trailing preview point (the user left picking mode).
    void RemovePreviewPoint();
    // Rebuilds the section's line points from the listed values.
    void UpdateSectionLine();
    // Frees the section of Create mode while the GL context still exists (the
    // main window calls it before the 3D canvas goes), clearing the canvas's
    // edited section when it is that one.
    void ReleaseUnsavedSection();

    // The borehole at removedIndex left the scene's list (after the scene's
    // sections followed): the point sources follow as the sections' line
    // points do, a row that lost its borehole shows its plain letter and
    // type "M", and the unsaved section of Create mode, which no list of the
    // scene holds, follows too.
    void BoreholeRemoved(int removedIndex);

    bool PointsChanged() const { return m_pointsChanged; }
    const std::vector<int>& PointSources() const { return m_pointSources; }

    void Onm_newButtClick(wxCommandEvent& event);
    void Onm_colourPickColourChanged(wxColourPickerEvent& event);
    void Onm_fontSizeSpinChange(wxSpinEvent& event);
    void Onm_upButtClick(wxCommandEvent& event);
    void Onm_downButtClick(wxCommandEvent& event);
    void Onm_pickButtClick(wxCommandEvent& event);
    void Onm_coordButtClick(wxCommandEvent& event);
    void Onm_boreholeButtClick(wxCommandEvent& event);
    void Onm_deleteButtClick(wxCommandEvent& event);
    void Onm_okButtClick(wxCommandEvent& event);

    wxTextCtrl* m_nameText = nullptr;
    wxBitmapButton* m_newButt = nullptr;
    wxStaticText* m_colourLabel = nullptr;
    wxColourPickerCtrl* m_colourPick = nullptr;
    wxStaticText* m_fontSizeLabel = nullptr;
    wxSpinCtrl* m_fontSizeSpin = nullptr;
    wxStaticText* m_pxLabel = nullptr;
    wxListCtrl* m_pointList = nullptr;
    wxBitmapButton* m_upButt = nullptr;
    wxBitmapButton* m_downButt = nullptr;
    wxBitmapButton* m_pickButt = nullptr;
    wxBitmapButton* m_coordButt = nullptr;
    wxBitmapButton* m_boreholeButt = nullptr;
    wxBitmapButton* m_deleteButt = nullptr;
    wxButton* m_okButt = nullptr;

    static const long ID_TEXTCTRL1;
    static const long ID_BITMAPBUTTON2;
    static const long ID_STATICTEXT1;
    static const long ID_COLOURPICKERCTRL1;
    static const long ID_STATICTEXT2;
    static const long ID_SPINCTRL1;
    static const long ID_STATICTEXT3;
    static const long ID_LISTCTRL1;
    static const long ID_BITMAPBUTTON6;
    static const long ID_BITMAPBUTTON7;
    static const long ID_BITMAPBUTTON4;
    static const long ID_BITMAPBUTTON5;
    static const long ID_BITMAPBUTTON1;
    static const long ID_BITMAPBUTTON3;
    static const long ID_BUTTON1;

private:
    // Appends a row (Nr., R, H, type) for the point and its source.
    void AppendRow(const wxString& label, double x, double z, int boreholeIndex);
    // The R and H columns again from the section's points (a new reference
    // position).
    void RefreshCoordinates();
    // The section is gone or the project emptied: Create mode with a new
    // section.
    void StartAfresh();
    // Nr. column of every row from its position and source, as the section
    // names its points: "A", "B\nNorth" (a point on borehole North), ...
    void RenumberRows();
    // The Nr. text of a row at that position with that source.
    wxString RowName(long row, int boreholeIndex) const;
    // Moves row 'from' to 'to' (next to it) with its texts and selection and
    // swaps the two point sources.
    void MoveRow(long from, long to);
    std::vector<long> SelectedRows() const;
    // Frees the unsaved section held in Create mode, if any.
    void DiscardUnsavedSection();
    // Makes the current section the one the main canvas draws as edited.
    void MarkEdited();
    // Makes the shared context current on the 3D canvas unless it is current
    // (the section's GL objects are made and filled through it).
    void EnsureContext();

    CBasicOpenGLWindow* m_mainCanvas = nullptr;
    CProject* m_project = nullptr;
    CObjects* m_objects = nullptr;
    CCrossSection* m_curSection = nullptr;
    // The current section is the unsaved one of Create mode (not in the
    // scene), which the pane alone holds and frees.
    bool m_ownsSection = false;
    bool m_changeMode = false;
    bool m_pointsChanged = false;
    std::vector<int> m_pointSources;
};
