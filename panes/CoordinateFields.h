#pragma once
// The three coordinate rows "x", "y" and "z" of a pane page: a label, a text
// field with two decimals and a spin button each, in a grid the page owns.
// The camera and light panes convert what the fields show into scene
// coordinates themselves; this record only reads, writes and enables them.
#include <functional>

#include <glm/glm.hpp>
#include <wx/gdicmn.h>
#include <wx/string.h>

class CBasicOpenGLWindow;
class wxButton;
class wxFlexGridSizer;
class wxSpinButton;
class wxTextCtrl;
class wxWindow;

struct CoordinateFields
{
    // Index 0 = "x", 1 = "y", 2 = "z".
    wxTextCtrl* text[3] = {nullptr, nullptr, nullptr};
    wxSpinButton* spin[3] = {nullptr, nullptr, nullptr};

    // Adds the label, the field (with the text and style given, the numeric
    // character filter when asked for) and a vertical spin button that
    // answers the arrow keys as the next three cells of the grid.
    void addRow(wxWindow* parent, wxFlexGridSizer* grid, int row, long textId, long spinId, const wxString& initial,
                long textStyle, bool numericFilter, const wxSize& fieldSize = wxDefaultSize);
    // A page of its own (a child of `parent`, e.g. a notebook) holding the
    // three rows, ids being the field and spin button identifiers row by
    // row. With a reset identifier a fourth column holds a "Reset" button in
    // the "x" row, returned through `reset`.
    wxWindow* buildPage(wxWindow* parent, const long ids[6], const char* const initial[3], long textStyle,
                        bool numericFilter, long resetId = -1, wxButton** reset = nullptr);
    // The number at the start of each field; false (values untouched) when a
    // field does not start with one.
    bool read(double values[3]) const;
    // Each value written with "%.2lf".
    void write(const double values[3]) const;
    bool isEmpty(int row) const;
    bool anyEmpty() const;
    // Field and spin button of one row, or of all three.
    void enableRow(int row, bool enable) const;
    void enable(bool enable) const;
    // Each spin button's up event calls step(row, 1.0), its down event
    // step(row, -1.0); the buttons keep their value centred.
    void bindSpinSteps(const std::function<void(int row, double direction)>& step) const;
};

// What the panes take from the 3D view to convert between shown and scene
// coordinates: the centre of the scene (the origin of the view's own
// coordinates; 0 without a canvas) ...
glm::vec3 sceneCentreOf(const CBasicOpenGLWindow* canvas);
// ... and the active camera's vertical exaggeration. Without a camera, or
// while the exaggeration is not positive, it is 1: elevations are then shown
// unconverted rather than divided by zero or turned upside down.
double exaggerationOf(CBasicOpenGLWindow* canvas);
