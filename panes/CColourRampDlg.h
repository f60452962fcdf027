#pragma once
#include <functional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "model/CColourRamp.h"

class CBoundingBox;
class CConfiguration;
class CGrid;
class CTriangleLayer;
class CTriangleMesh;

// The modal dialog "Colour settings": colours one grid, one whole triangle
// mesh or one triangle layer with a single colour or with a colour ramp by
// elevation. A ramp is edited as a list of entries (colour and elevation),
// typed in one by one or taken from a preset of the configuration, and shown
// in a preview list of value rows and gradient strips.
//
// The object tree creates one dialog and reuses it: SetConfiguration once,
// then for each edit SetTarget, LoadTarget and ShowModal; afterwards it reads
// WasApplied and GetSwatch. CreateColourBitmap paints the tree's swatches
// without showing the dialog. Entries, mode and pickers keep their state from
// one showing to the next, except what LoadTarget overwrites.
//
// The entry list always holds at least two entries. Values of entries and of
// the value range are absolute elevations in scene units.
class CColourRampDlg : public wxDialog
{
public:
    enum
    {
        MODE_SINGLE = 0,
        MODE_GRADIENT = 1
    };
    // Size of a swatch and of a preview strip, in pixels.
    static constexpr int SWATCH_SIZE = 16;
    static constexpr int STRIP_WIDTH = 16;
    static constexpr int STRIP_HEIGHT = 50;

    CColourRampDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~CColourRampDlg() override;

    // Stores the configuration and fills the preset choice with "Custom"
    // followed by the preset names, selecting none.
    void SetConfiguration(CConfiguration* config);
    // The object the dialog colours; the caller sets exactly one (or none).
    void SetTarget(CGrid* grid, CTriangleMesh* mesh, CTriangleLayer* layer);
    // Fills the dialog from the target (value range, mode, entries, preset,
    // single colour) and clears the changed, created and applied flags.
    void LoadTarget();

    // Paints a new swatch for the grid or the layer (the first one set): a
    // 16-row gradient from the first to the last stop of its own ramp when it
    // is coloured by ramp, else its single colour. It becomes the current
    // swatch.
    void CreateColourBitmap(const CGrid* grid, const CTriangleLayer* layer);

    // Stores the value range. An empty entry list gets two entries (white at
    // the minimum, black at the maximum); otherwise the first entry takes the
    // minimum and the last one the maximum.
    void SetValueRange(double minimum, double maximum);
    // Replaces the entries by the stops of preset i placed over the value
    // range and rebuilds the preview; an index outside the preset list does
    // nothing. Sets created and changed.
    void ApplyPreset(int i);
    // Rebuilds the preview list and the swatch from the entries.
    void CreateEntries();
    // Applies the single colour or the ramp to the target when something
    // changed and the entries pass the checks; shows the complaints in a box
    // captioned "Error" otherwise. True when something was applied.
    bool ApplyRamp();

    // Enables the controls of the current mode and disables the others.
    void UpdateControls();
    // Refills the entry choice with "Colour 1" ... "Colour n".
    void FillEntryChoice();
    // Shows entry k in the entry colour picker and the value field.
    void ShowEntry(int k);

    bool WasApplied() const { return m_applied; }
    bool IsChanged() const { return m_changed; }
    bool IsCreated() const { return m_created; }
    const wxBitmap& GetSwatch() const { return m_swatch; }
    const std::vector<ColourStop>& GetEntries() const { return m_entries; }
    double GetMinimum() const { return m_minValue; }
    double GetMaximum() const { return m_maxValue; }

    // The 16 x 16 picture of rows running from colour a (top row) towards
    // colour b: row 0 is a, row y is a + (y - 1) (b - a) / 16 per channel.
    static wxBitmap InterpolateSwatchColours(const wxColour& a, const wxColour& b);
    // The 16 x 50 preview strip between two entry colours, built the same
    // way in 50 rows.
    static wxBitmap MakeStrip(const wxColour& a, const wxColour& b);

    // Called before colours are handed to the target, so that the target can
    // upload them: the program makes the scene's OpenGL context current here.
    std::function<void()> prepareTarget;

    // Handlers.
    void Onm_modeRadioSelect(wxCommandEvent& event);
    void Onm_singleColourPickerChanged(wxColourPickerEvent& event);
    void Onm_colourCountSpinChange(wxSpinEvent& event);
    void Onm_presetChoiceSelect(wxCommandEvent& event);
    void Onm_entryChoiceSelect(wxCommandEvent& event);
    void Onm_entryColourPickerChanged(wxColourPickerEvent& event);
    void Onm_valueTextText(wxCommandEvent& event);
    void Onm_createButtClick(wxCommandEvent& event);
    void Onm_applyButtClick(wxCommandEvent& event);
    void Onm_okButtClick(wxCommandEvent& event);
    void Onm_cancelButtClick(wxCommandEvent& event);

    wxRadioBox* m_modeRadio = nullptr;
    wxColourPickerCtrl* m_singleColourPicker = nullptr;
    wxSpinCtrl* m_colourCountSpin = nullptr;
    wxChoice* m_presetChoice = nullptr;
    wxChoice* m_entryChoice = nullptr;
    wxColourPickerCtrl* m_entryColourPicker = nullptr;
    wxTextCtrl* m_valueText = nullptr;
    wxListCtrl* m_previewList = nullptr;
    wxButton* m_createButt = nullptr;
    wxButton* m_applyButt = nullptr;
    wxButton* m_okButt = nullptr;
    wxButton* m_cancelButt = nullptr;

    static const long ID_RADIOBOX1;
    static const long ID_COLOURPICKERCTRL1;
    static const long ID_SPINCTRL1;
    static const long ID_CHOICE1;
    static const long ID_CHOICE2;
    static const long ID_COLOURPICKERCTRL2;
    static const long ID_TEXTCTRL1;
    static const long ID_LISTCTRL1;
    static const long ID_BUTTON1;
    static const long ID_BUTTON2;
    static const long ID_BUTTON3;
    static const long ID_BUTTON4;

private:
    // Loads a grid's or layer's colouring (both keep the same fields).
    void LoadColouring(const CBoundingBox& box, bool byRamp, int presetId, const CColourRamp& ownRamp, int r, int g,
                       int b);
    // Keeps the entry list at two entries or more and its indexes numbered.
    void EnsureTwoEntries();
    void RenumberEntries();
    // The complaints about the entries, one line each; empty when they pass.
    wxString ValidateEntries() const;
    // The preset choice's preset index, -1 for "Custom" or none.
    int ChosenPreset() const;
    // Hands the single colour or the working ramp to the target.
    void ApplyToTarget(bool byRamp);
    // The swatch becomes the single colour of the picker.
    void BuildColourSwatch();
    // Ends the modal showing with the code (or hides a dialog shown otherwise).
    void Finish(int code);

    CConfiguration* m_config = nullptr;
    CGrid* m_grid = nullptr;
    CTriangleMesh* m_mesh = nullptr;
    CTriangleLayer* m_layer = nullptr;
    std::vector<ColourStop> m_entries;
    double m_minValue = 0.0;
    double m_maxValue = 100.0;
    CColourRamp m_workRamp;
    bool m_changed = false;
    bool m_created = false;
    bool m_applied = false;
    wxBitmap m_swatch;
    wxImageList m_previewImages;
};
