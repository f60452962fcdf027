// The coordinate-grid pane's values: world extents and the grid's scene box,
// controls from and into the grid and the settings, "Calculate" and the two
// toggles of the frame's tools.
#include "view3d/OGLIncludes.h"
#include "panes/CCoordSysGridPanel.h"

#include "model/CBoundingBox.h"
#include "model/CConfiguration.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "panes/ColourSettingText.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CCoordSysGrid.h"
#include "views/FieldNumbers.h"

namespace
{
// ChangeValue is used because SetValue would send a text event and mark the pane as changed. Five
// decimals are written, so 250.5 appears as 250.50000.
void showExtentValue(wxTextCtrl* field, double value) { field->ChangeValue(wxString::Format(wxS("%.5lf"), value)); }

void showSpacingValue(wxTextCtrl* field, int value) { field->ChangeValue(wxString::Format(wxS("%d"), value)); }

// A two-entry label position: 0 the first entry, anything else the second
// (the grid's drawing tells only 0 from not 0).
void showSide(wxRadioBox* radio, int setting) { radio->SetSelection(setting != 0 ? 1 : 0); }

bool sameColour(const wxColour& a, const wxColour& b)
{
    // Alpha counts as well, so a change of transparency alone makes the colours differ and leads
    // ApplySettings to renew the plane's texture.
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() && a.Alpha() == b.Alpha();
}
} // namespace

// ----- conversions -----

CCoordSysGridPanel::WorldExtent CCoordSysGridPanel::GridToWorld(const CCoordSysGrid& grid, double refR, double refH)
{
    // Scene z runs against northing, hence the subtraction for H. With refH = 5800000 and
    // zAtMinNorthing = 250, hMin is 5799750. Elevation has no reference and passes through
    // unchanged.
    WorldExtent w;
    w.rMin = refR + grid.minX;
    w.rMax = refR + grid.maxX;
    w.eMin = grid.minY;
    w.eMax = grid.maxY;
    w.hMin = refH - grid.zAtMinNorthing;
    w.hMax = refH - grid.zAtMaxNorthing;
    return w;
}

void CCoordSysGridPanel::WorldToGrid(const WorldExtent& w, double refR, double refH, CCoordSysGrid& grid)
{
    // The exact inverse of GridToWorld: hMin = 5799750 with refH = 5800000 gives -(-250) = 250
    // again. Only the six limits change here; the caller has to rebuild the geometry.
    grid.minX = w.rMin - refR;
    grid.maxX = w.rMax - refR;
    grid.minY = w.eMin;
    grid.maxY = w.eMax;
    grid.zAtMinNorthing = -(w.hMin - refH);
    grid.zAtMaxNorthing = -(w.hMax - refH);
}

CCoordSysGridPanel::WorldExtent CCoordSysGridPanel::BoxToWorld(const CBoundingBox& box, double refR, double refH)
{
    // Minimum and maximum swap for H because z grows as northing falls. With refH = 5800000, lo.z
    // = -100 and hi.z = 250, hMax is 5800100 and hMin is 5799750.
    const glm::dvec3& lo = box.getMinimum();
    const glm::dvec3& hi = box.getMaximum();
    // The offset shifts elevations only; R and H come from the box limits as they are.
    const double offset = box.getVerticalOffset();
    WorldExtent w;
    w.rMax = hi.x + refR;
    w.eMax = hi.y + offset;
    w.hMax = refH - lo.z;
    w.rMin = lo.x + refR;
    w.eMin = lo.y + offset;
    w.hMin = refH - hi.z;
    return w;
}

// ----- controls -----

void CCoordSysGridPanel::ShowExtent(const WorldExtent& w)
{
    showExtentValue(m_rMinText, w.rMin);
    showExtentValue(m_rMaxText, w.rMax);
    showExtentValue(m_hMinText, w.hMin);
    showExtentValue(m_hMaxText, w.hMax);
    showExtentValue(m_eMinText, w.eMin);
    showExtentValue(m_eMaxText, w.eMax);
}

void CCoordSysGridPanel::ShowSpacing()
{
    // Reads m_grid without a test, so the caller must have checked it. The grid's Y axis is
    // elevation and its Z axis is H, which is why the names cross here.
    showSpacingValue(m_rSpacingText, m_grid->getSpacingX());
    showSpacingValue(m_eSpacingText, m_grid->getSpacingY());
    showSpacingValue(m_hSpacingText, m_grid->getSpacingZ());
}

double CCoordSysGridPanel::ReadExtentField(wxTextCtrl* field, double fallback)
{
    double value = 0.0;
    // On success the field keeps the text as typed; it is rewritten only when no number could be
    // read.
    if (leadingDouble(field->GetValue(), value))
        return value;
    showExtentValue(field, fallback);
    return fallback;
}

void CCoordSysGridPanel::UpdateFromGrid()
{
    if (!m_grid)
        return;
    CConfiguration* c = m_config;
    // Without settings the box is unticked, and the enable rule below then disables the notebook.
    m_showGridsCheck->SetValue(c && c->renderGrid);
    ShowExtent(GridToWorld(*m_grid, World().refR, World().refH));
    ShowSpacing();

    // The variables start with the current selections, so a position the grid did not write would
    // leave its radio box as it is.
    int xy = m_rePlaneRadio->GetSelection(), yz = m_hePlaneRadio->GetSelection(), xz = m_rhPlaneRadio->GetSelection();
    m_grid->getPlanePositions(xy, yz, xz);
    m_rePlaneRadio->SetSelection(xy);
    m_hePlaneRadio->SetSelection(yz);
    m_rhPlaneRadio->SetSelection(xz);
    m_reColour->SetColour(m_grid->xyColour);
    m_heColour->SetColour(m_grid->yzColour);
    m_rhColour->SetColour(m_grid->xzColour);

    if (c)
    {
        m_applyAllCheck->SetValue(c->applyAll);
        wxColour font;
        // If the stored text gives no colour, the picker keeps the one it shows.
        if (colourFromSetting(c->fontCol, font))
            m_fontColour->SetColour(font);
        m_fontSizeSpin->SetValue(c->fontSize);
        m_decPlacesSpin->SetValue(c->fontDecPlac);
        m_showLabelsCheck->SetValue(c->fontRender);
        m_showRLabelsCheck->SetValue(c->showFontX);
        showSide(m_rLabelPosHRadio, c->fontXPosZ);
        showSide(m_rLabelPosERadio, c->fontXPosY);
        m_showELabelsCheck->SetValue(c->showFontY);
        showSide(m_eLabelPosRRadio, c->fontYPosX);
        showSide(m_eLabelPosHRadio, c->fontYPosZ);
        m_showHLabelsCheck->SetValue(c->showFontZ);
        showSide(m_hLabelPosRRadio, c->fontZPosX);
        showSide(m_hLabelPosERadio, c->fontZPosY);
    }

    // The enable rules read the check boxes, so they run only after all of them have been set.
    EnableELabelControls();
    EnableHLabelControls();
    EnableRLabelControls();
    EnableGridControls();
    EnableLabelControls();
    // Controls and grid agree from here on, so Apply does nothing until the next edit.
    m_changed = false;
    // Calling an empty std::function would throw, hence the test.
    if (links.updateCoordSysToolbar)
        links.updateCoordSysToolbar();
}

void CCoordSysGridPanel::ApplySettings()
{
    if (!m_grid)
        return;
    // The settings may be absent; the grid is still updated then, and only the parts that store
    // settings are skipped.
    CConfiguration* c = m_config;
    if (c)
        c->renderGrid = m_showGridsCheck->GetValue();

    // A field without a number keeps the grid's value and shows it again.
    const WorldExtent current = GridToWorld(*m_grid, World().refR, World().refH);
    // All six limits are collected before the grid is touched, so each fallback comes from the
    // extent the grid had when Apply began.
    WorldExtent w;
    w.rMin = ReadExtentField(m_rMinText, current.rMin);
    w.rMax = ReadExtentField(m_rMaxText, current.rMax);
    w.hMin = ReadExtentField(m_hMinText, current.hMin);
    w.hMax = ReadExtentField(m_hMaxText, current.hMax);
    w.eMin = ReadExtentField(m_eMinText, current.eMin);
    w.eMax = ReadExtentField(m_eMaxText, current.eMax);
    WorldToGrid(w, World().refR, World().refH, *m_grid);

    // Spacings are whole world units of at least 1 ("12.7" reads as 12); a
    // smaller or missing one leaves the grid's spacing, which the field then
    // shows again.
    int spacing = 0;
    // The || stops at a failed read, so the setter never receives the number left over from
    // another axis. A refusal by the setter ends in the same branch, which shows the spacing the
    // grid kept.
    if (!leadingInt(m_rSpacingText->GetValue(), spacing) || !m_grid->setSpacingX(spacing))
        showSpacingValue(m_rSpacingText, m_grid->getSpacingX());
    if (!leadingInt(m_eSpacingText->GetValue(), spacing) || !m_grid->setSpacingY(spacing))
        showSpacingValue(m_eSpacingText, m_grid->getSpacingY());
    if (!leadingInt(m_hSpacingText->GetValue(), spacing) || !m_grid->setSpacingZ(spacing))
        showSpacingValue(m_hSpacingText, m_grid->getSpacingZ());

    m_grid->setPlanePositions(m_rePlaneRadio->GetSelection(), m_hePlaneRadio->GetSelection(),
                              m_rhPlaneRadio->GetSelection());

    // The plane textures and the geometry are GL objects of the 3D view.
    if (m_canvas && m_canvas->isGLReady())
        COGLPlatform::makeCurrentRealized(m_canvas->getContext(), m_canvas);
    // The texture is renewed only if the colour really changed. The new colour is stored first
    // because the update call takes no argument and works from the grid.
    if (!sameColour(m_reColour->GetColour(), m_grid->xyColour))
    {
        m_grid->xyColour = m_reColour->GetColour();
        m_grid->updateXYTexture();
    }
    if (!sameColour(m_heColour->GetColour(), m_grid->yzColour))
    {
        m_grid->yzColour = m_heColour->GetColour();
        m_grid->updateYZTexture();
    }
    if (!sameColour(m_rhColour->GetColour(), m_grid->xzColour))
    {
        m_grid->xzColour = m_rhColour->GetColour();
        m_grid->updateXZTexture();
    }
    // Runs after extent, spacing and plane positions have all been stored, so that one rebuild
    // covers them all.
    m_grid->buildGeometry();

    if (c)
    {
        // Settings name scene axes while the controls name world values: X is R, Y is elevation
        // and Z is H. The R-E plane is therefore stored as XYPos, and the R label's "Position H"
        // as fontXPosZ.
        c->XYPos = m_rePlaneRadio->GetSelection();
        c->YZPos = m_hePlaneRadio->GetSelection();
        c->XZPos = m_rhPlaneRadio->GetSelection();
        c->applyAll = m_applyAllCheck->GetValue();
        // Colours are stored as text; for the font colour, UpdateFromGrid turns that text back
        // with colourFromSetting.
        c->xyAxisColour = colourSettingText(m_reColour->GetColour());
        c->yzAxisColour = colourSettingText(m_heColour->GetColour());
        c->xzAxisColour = colourSettingText(m_rhColour->GetColour());
        c->fontCol = colourSettingText(m_fontColour->GetColour());
        c->fontSize = m_fontSizeSpin->GetValue();
        c->fontDecPlac = m_decPlacesSpin->GetValue();
        c->fontRender = m_showLabelsCheck->GetValue();
        c->showFontX = m_showRLabelsCheck->GetValue();
        c->fontXPosZ = m_rLabelPosHRadio->GetSelection();
        c->fontXPosY = m_rLabelPosERadio->GetSelection();
        c->showFontY = m_showELabelsCheck->GetValue();
        c->fontYPosX = m_eLabelPosRRadio->GetSelection();
        c->fontYPosZ = m_eLabelPosHRadio->GetSelection();
        c->showFontZ = m_showHLabelsCheck->GetValue();
        c->fontZPosX = m_hLabelPosRRadio->GetSelection();
        c->fontZPosY = m_hLabelPosERadio->GetSelection();
    }
    m_changed = false;
    if (links.updateCoordSysToolbar)
        links.updateCoordSysToolbar();
}

void CCoordSysGridPanel::CalculateFromData()
{
    if (!m_objects)
        return;
    // Only the fields change. The grid keeps its extent until Apply reads them back, and m_changed
    // is set by hand because filling the fields sends no event.
    ShowExtent(BoxToWorld(m_objects->sceneBox, World().refR, World().refH));
    m_changed = true;
}

void CCoordSysGridPanel::ToggleGrid()
{
    if (!m_config)
        return;
    // The setting flips first and the check box then copies it, so the two agree even if the box
    // held an edit not yet applied. m_changed is left as it was.
    m_config->renderGrid = !m_config->renderGrid;
    m_showGridsCheck->SetValue(m_config->renderGrid);
    EnableGridControls();
}

void CCoordSysGridPanel::ToggleLabels()
{
    // The test reads the check box, not the renderGrid setting, so an unapplied tick or untick
    // already counts.
    if (!m_config || !m_showGridsCheck->GetValue())
        return;
    CConfiguration& c = *m_config;
    c.fontRender = !c.fontRender;
    m_showLabelsCheck->SetValue(c.fontRender);
    // "Show labels" with every axis switched off would draw nothing.
    if (c.fontRender && !c.showFontX && !c.showFontY && !c.showFontZ)
    {
        // If fontRender goes from false to true while the R, H and elevation labels are all off,
        // all three come on. If even one is on, the choice stays untouched. Switching off never
        // alters the axis settings.
        c.showFontX = c.showFontY = c.showFontZ = true;
        for (wxCheckBox* check : {m_showRLabelsCheck, m_showHLabelsCheck, m_showELabelsCheck})
            check->SetValue(true);
        // The boxes were ticked from code, which sends no event, so the axis rules are called here
        // to enable the position choices.
        EnableRLabelControls();
        EnableHLabelControls();
        EnableELabelControls();
    }
    EnableLabelControls();
}

CWorldFrame CCoordSysGridPanel::World() const
{
    // Returned by value, so the caller holds its own frame and each call asks the project afresh.
    return m_project ? m_project->world() : CWorldFrame();
}
