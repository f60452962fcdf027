#pragma once
#include <utility>
#include <vector>

#include <wx/bmpcbox.h>
#include <wx/choice.h>
#include <wx/colour.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CBHUnit;
class CGrid;
class CObjects;
class CTriangleLayer;
class CTriangleMesh;

// The borehole viewer's side pane "Borehole information": the stratigraphic
// source of the picked unit, that source in a read-only list of every grid
// and surface layer of the scene (with a colour swatch each) and the depths
// of the unit's top and bottom. It changes nothing in the scene.
class CBoreholeUnitInfoPanel : public wxPanel
{
public:
    CBoreholeUnitInfoPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);
    ~CBoreholeUnitInfoPanel() override;

    // Shows the unit (none: nothing happens): the name of its source's
    // surface or grid, that source's entry in "Data from geometry" and the
    // depths of its top and bottom.
    void ShowUnit(const CBHUnit* unit);
    // Lets go of the shown unit and empties the three fields; the viewer
    // calls it when its borehole goes, changes or is drilled again, as the
    // unit belongs to that borehole. The remembered entry goes back to -1.
    void ForgetUnit();
    const CBHUnit* GetShownUnit() const { return m_shownUnit; }
    // Fills the depth fields from the shown unit ("%.3f"): elevations of the
    // top and bottom of its rectangle ("absolute") or their vertical
    // distances below the reference elevation ("relative"). Nothing while no
    // unit is shown.
    void UpdateDepths();
    // Rebuilds "Data from geometry": every grid, then every layer of every
    // surface, in the container's order; the last entry ends up selected.
    void UpdateGeometryList();
    // Empties the list while the project is being emptied (its objects still
    // exist when the views hear of it).
    void ClearGeometryList();
    void AddGrid(CGrid* grid);
    void AddLayer(CTriangleLayer* layer);
    void AddMesh(CTriangleMesh* mesh);
    // Appends an item with the name and a swatch of the colour; answers its index.
    int AppendGeometry(const wxString& name, const wxColour& colour);
    // A 16 x 16 swatch of the colour: index -1 adds it to the image list and
    // answers the new image's index; otherwise it replaces that image and
    // answers -1.
    int MakeSwatch(const wxColour& colour, int index);

    // Entry of "Data from geometry" the combo is always put back to; -1 until
    // a unit with a listed source has been shown.
    int GetRememberedEntry() const { return m_rememberedEntry; }
    // One pair per entry: (layer, none) for a surface layer, (none, grid) for a grid.
    const std::vector<std::pair<CTriangleLayer*, CGrid*>>& GetEntries() const { return m_entries; }
    wxImageList& GetImageList() { return m_imageList; }

    // Set directly by the main window and the viewer.
    CObjects* m_objects = nullptr;
    double m_referenceElevation = 0.0;

    wxTextCtrl* m_stratText = nullptr;
    wxBitmapComboBox* m_geometryCombo = nullptr;
    wxChoice* m_depthModeChoice = nullptr;
    wxStaticText* m_topLabel = nullptr;
    wxTextCtrl* m_topField = nullptr;
    wxStaticText* m_topUnitLabel = nullptr;
    wxStaticText* m_bottomLabel = nullptr;
    wxTextCtrl* m_bottomField = nullptr;
    wxStaticText* m_bottomUnitLabel = nullptr;

    static const long ID_TEXTCTRL3;
    static const long ID_BITMAPCOMBOBOX1;
    static const long ID_CHOICE1;
    static const long ID_STATICTEXT1;
    static const long ID_TEXTCTRL1;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT2;
    static const long ID_TEXTCTRL2;
    static const long ID_STATICTEXT4;

private:
    void OnGeometrySelect(wxCommandEvent& event);
    void OnDepthModeSelect(wxCommandEvent& event);
    // Selects the entry (or none for -1) as the program's own choice.
    void SelectEntry(int index);

    wxImageList m_imageList;
    const CBHUnit* m_shownUnit = nullptr;
    std::vector<std::pair<CTriangleLayer*, CGrid*>> m_entries;
    int m_rememberedEntry = -1;
    // The entry the program selected last; a pick before any unit was shown
    // goes back to it.
    int m_programSelection = -1;
};
