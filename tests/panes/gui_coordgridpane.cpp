// The "Coordinate grid settings" pane of the main window: world values and
// the grid's scene box both ways, spacings (below 1 refused), plane codes,
// "Calculate" from the scene box, the colour rules, the enable rules, the two
// coordinate-system tools, and labels that appear wherever the grid is drawn,
// a flat model included.
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "model/CTriangleMesh.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CCoordSysGrid.h"
#include "PaneTestSupport.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
using F = orvex_viewerFrame;

// Works the grid settings pane through its own controls and compares the three places that must
// agree: what the fields show, what the grid holds and what the configuration holds. Edits wait in
// the pane until apply() clicks the button, and UpdateFromGrid() brings the values back the other
// way; the two tools act without Apply. The fields hold world values and the grid holds scene
// values: x is R minus the reference, y is the elevation, and z is the negated northing minus the
// reference. start() has to run before boot(), which takes its pointers from the running frame.
class CoordGridPaneTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        start();
        boot();
    }
    // Kept apart from SetUp() because the pointers belong to one run of the application: after
    // quit() and a second start() they must be fetched again before any helper uses them.
    void boot()
    {
        ASSERT_NE(frame, nullptr);
        p = frame->CoordSysGridPanel();
        grid = frame->Canvas()->getCoordSysGrid();
        config = frame->Configuration();
        ASSERT_NE(grid, nullptr);
    }
    void reference(double r, double h)
    {
        frame->Project().setReference(r, h);
    }
    static std::string text(const wxTextCtrl* field) { return toUtf8(field->GetValue()); }
    // SetValue() sends a text event as typing does, so the pane learns of the edit; ChangeValue()
    // would alter the text silently.
    static void type(wxTextCtrl* field, const std::string& value) { field->SetValue(toWx(value)); }
    // R, H and elevation minimum and maximum as the fields show them.
    std::vector<std::string> extentFields()
    {
        return {text(p->m_rMinText), text(p->m_rMaxText), text(p->m_hMinText),
                text(p->m_hMaxText), text(p->m_eMinText), text(p->m_eMaxText)};
    }
    void apply() { click(p->m_applyButt); }

    CCoordSysGridPanel* p = nullptr;
    CCoordSysGrid* grid = nullptr;
    CConfiguration* config = nullptr;
};

// Matches the five decimals in which the extent fields show their values, so fixed5(3509000) gives
// "3509000.00000" and can be compared as text.
std::string fixed5(double v) { return toUtf8(wxString::Format(wxS("%.5lf"), v)); }
} // namespace

TEST_F(CoordGridPaneTest, StartsFromTheGridAndOpensFromItsTool)
{
    wxAuiPaneInfo& info = pane("CoordSysGridPane");
    EXPECT_EQ(info.window, p);
    EXPECT_EQ(info.caption, wxS("Coordinate grid settings"));
    EXPECT_TRUE(info.IsFloating());
    EXPECT_FALSE(info.IsShown());
    menu(F::ID_COORDSYSSETTINGSTOOL);
    EXPECT_TRUE(info.IsShown());

    // The default grid in world values at reference (0, 0).
    EXPECT_EQ(extentFields(), (std::vector<std::string>{"-1000.00000", "1000.00000", "-1000.00000", "1000.00000",
                                                        "-1000.00000", "1000.00000"}));
    EXPECT_EQ(text(p->m_rSpacingText), "100");
    // The grid took its plane positions from the settings' indices 0, 0, 0.
    EXPECT_EQ(grid->getYZCode(), 2);
    // Index 0 stands for a different code in each radio box: 1, 2 and 5, the first entries of the
    // tables in PlaneChoicesBecomeCodesAndIndexSettings.
    EXPECT_EQ(p->m_rePlaneRadio->GetSelection(), 0);
    EXPECT_EQ(p->m_hePlaneRadio->GetSelection(), 0);
    EXPECT_EQ(p->m_rhPlaneRadio->GetSelection(), 0);
    EXPECT_FALSE(p->m_showGridsCheck->GetValue());
    EXPECT_FALSE(p->m_notebook->IsEnabled());
    EXPECT_FALSE(p->IsChanged());

    // "Apply" with nothing edited changes nothing and marks nothing.
    frame->SetModified(false);
    // Planted behind the pane's back, whose field still shows 1000: an Apply that wrote its fields
    // without an edit would turn 777 back into 1000.
    grid->maxX = 777.0;
    apply();
    EXPECT_DOUBLE_EQ(grid->maxX, 777.0);
    EXPECT_FALSE(frame->Project().modified);
}

TEST_F(CoordGridPaneTest, WorldValuesBecomeTheGridsSceneBoxAndBack)
{
    // With a reference this far from zero, a forgotten subtraction cannot pass: R 3509000 must
    // arrive as 3509000 - 3510000 = -1000.
    const double r0 = 3510000.0, h0 = 5620000.0;
    reference(r0, h0);
    frame->SetModified(false);
    type(p->m_rMinText, fixed5(r0 - 1000));
    type(p->m_rMaxText, fixed5(r0 + 1000));
    type(p->m_hMinText, fixed5(h0 - 1000));
    type(p->m_hMaxText, fixed5(h0 + 1000));
    type(p->m_eMinText, "-500");
    type(p->m_eMaxText, "300");
    EXPECT_TRUE(p->IsChanged());
    apply();
    EXPECT_DOUBLE_EQ(grid->minX, -1000.0);
    EXPECT_DOUBLE_EQ(grid->minY, -500.0);
    // Northing runs against scene z, so the smaller northing gets the larger z: -(5619000 -
    // 5620000) = 1000.
    EXPECT_DOUBLE_EQ(grid->zAtMinNorthing, 1000.0);
    EXPECT_DOUBLE_EQ(grid->maxX, 1000.0);
    EXPECT_DOUBLE_EQ(grid->maxY, 300.0);
    EXPECT_DOUBLE_EQ(grid->zAtMaxNorthing, -1000.0);
    EXPECT_TRUE(frame->Project().modified);
    EXPECT_FALSE(p->IsChanged());

    // Refills the fields from the grid alone, so the reference has to be added again and the sign
    // of z turned back to arrive at the typed values.
    p->UpdateFromGrid();
    EXPECT_EQ(extentFields(), (std::vector<std::string>{fixed5(r0 - 1000), fixed5(r0 + 1000), fixed5(h0 - 1000),
                                                        fixed5(h0 + 1000), "-500.00000", "300.00000"}));

    // A number followed by text counts; text without a number keeps the
    // grid's value, which the field shows again.
    type(p->m_eMaxText, "250m");
    // Both fields go through the same Apply, and each is judged by itself: the maximum becomes 250
    // although the minimum is refused.
    type(p->m_eMinText, "low");
    apply();
    EXPECT_DOUBLE_EQ(grid->maxY, 250.0);
    EXPECT_DOUBLE_EQ(grid->minY, -500.0);
    EXPECT_EQ(text(p->m_eMinText), "-500.00000");
}

TEST_F(CoordGridPaneTest, SpacingsBelowOneAreRefusedAndLinesAreCapped)
{
    // The rows depend on their order, since a refused entry falls back to the spacing left by the
    // row before: "0", "-5", "abc" and the empty text all end at 12 because "12.7" was accepted as
    // 12. Accepted text stays as typed, so "12.7" is still shown, while refused text is replaced
    // by the spacing in use. The last row shows that 1 itself is allowed.
    const struct
    {
        const char* typed;
        int spacing;
        const char* shown;
    } cases[] = {{"50", 50, "50"}, {"12.7", 12, "12.7"}, {"0", 12, "12"}, {"-5", 12, "12"}, {"abc", 12, "12"},
                 {"", 12, "12"},   {"1", 1, "1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        type(p->m_rSpacingText, c.typed);
        type(p->m_hSpacingText, c.typed);
        type(p->m_eSpacingText, c.typed);
        apply();
        EXPECT_EQ(grid->getSpacingX(), c.spacing);
        EXPECT_EQ(grid->getSpacingY(), c.spacing);
        EXPECT_EQ(grid->getSpacingZ(), c.spacing);
        EXPECT_EQ(text(p->m_rSpacingText), c.shown);
        EXPECT_EQ(text(p->m_hSpacingText), c.shown);
    }
    // Spacing 1 across a huge extent: the lines stop at the cap.
    type(p->m_rMinText, "-1e9");
    // From -1e9 to 1e9 a step of 1 would ask for about two billion lines, so the count must be
    // bounded by maxLines and not by extent divided by spacing.
    type(p->m_rMaxText, "1e9");
    apply();
    EXPECT_LE(grid->getXYCount(), 8 + 2 * (CCoordSysGrid::maxLines + 1) * 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CoordGridPaneTest, PlaneChoicesBecomeCodesAndIndexSettings)
{
    // The position in a table is the radio index and the entry is the grid's code. The first two
    // codes differ from plane to plane, and in the xy and xz tables the higher one comes first; 6
    // and 7 are shared by all three.
    const int xyCodes[4] = {1, 0, 6, 7}, yzCodes[4] = {2, 3, 6, 7}, xzCodes[4] = {5, 4, 6, 7};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        choose(p->m_rePlaneRadio, i);
        // The shifts by 1 and 2 keep the three radio boxes on different indices in every round,
        // for example 3, 0 and 1 when i is 3, so planes mixed up on the way to the settings would
        // show.
        choose(p->m_hePlaneRadio, (i + 1) % 4);
        choose(p->m_rhPlaneRadio, (i + 2) % 4);
        apply();
        EXPECT_EQ(grid->getXYCode(), xyCodes[i]);
        EXPECT_EQ(grid->getYZCode(), yzCodes[(i + 1) % 4]);
        EXPECT_EQ(grid->getXZCode(), xzCodes[(i + 2) % 4]);
        EXPECT_EQ(config->XYPos, i);
        EXPECT_EQ(config->YZPos, (i + 1) % 4);
        EXPECT_EQ(config->XZPos, (i + 2) % 4);
        // And back from the grid's codes.
        p->m_rePlaneRadio->SetSelection(3 - i);
        // The selection was just moved to 3 - i, which is never i for a whole number, so only a
        // real refresh from the grid's code can bring it back.
        p->UpdateFromGrid();
        EXPECT_EQ(p->m_rePlaneRadio->GetSelection(), i);
    }
}

TEST_F(CoordGridPaneTest, CalculateFillsTheExtentFromTheSceneBox)
{
    // An empty scene gives the empty box: each minimum above its maximum.
    const double r0 = 100.0, h0 = 200.0;
    reference(r0, h0);
    click(p->m_calculateButt);
    // The northing pair is swapped and negated on its way from scene z: the minimum northing comes
    // from the box's largest z, -9999999, and is 200 + 9999999 = 10000199.
    EXPECT_EQ(extentFields(),
              (std::vector<std::string>{fixed5(9999999.0 + r0), fixed5(-9999999.0 + r0), fixed5(h0 + 9999999.0),
                                        fixed5(h0 - 9999999.0), fixed5(9999999.0), fixed5(-9999999.0)}));
    // Calculated values count as an edit that waits for Apply, just like typed ones.
    EXPECT_TRUE(p->IsChanged());

    ASSERT_EQ(frame->ImportFile(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/three_side_by_side.ts"), false, false), 0);
    // Three squares: eastings 500000..505000, northings 6000000..6001000,
    // elevations 0..10 (the reference stays, both being positive); the
    // import refreshed the pane from the grid fitted around them.
    EXPECT_FALSE(p->IsChanged());
    // The expected scene values further down subtract r0 and h0, so a reference moved by the
    // import would make them meaningless; hence the ASSERT.
    ASSERT_EQ(frame->Project().referenceR, r0);
    EXPECT_EQ(text(p->m_rMinText), "500000.00000");
    EXPECT_EQ(text(p->m_hMaxText), "6001000.00000");
    // Lifts the box from 0..10 to 20..30, which shows that Calculate takes the elevations with the
    // vertical offset included.
    frame->Project().objects.sceneBox.setVerticalOffset(20.0f);
    // Typed before Calculate on purpose: a refill of the whole pane from the grid would lose this
    // pending 250.
    type(p->m_rSpacingText, "250");
    click(p->m_calculateButt);
    EXPECT_EQ(extentFields(), (std::vector<std::string>{"500000.00000", "505000.00000", "6000000.00000",
                                                        "6001000.00000", "20.00000", "30.00000"}));
    EXPECT_EQ(text(p->m_rSpacingText), "250") << "spacings stay";
    apply();
    EXPECT_DOUBLE_EQ(grid->minX, 500000.0 - r0);
    EXPECT_DOUBLE_EQ(grid->maxX, 505000.0 - r0);
    EXPECT_DOUBLE_EQ(grid->minY, 20.0);
    // With h0 = 200 the scene value is -(6001000 - 200) = -6000800.
    EXPECT_DOUBLE_EQ(grid->zAtMaxNorthing, -(6001000.0 - h0));
    EXPECT_DOUBLE_EQ(grid->zAtMinNorthing, -(6000000.0 - h0));
    EXPECT_EQ(grid->getSpacingX(), 250);
}

TEST_F(CoordGridPaneTest, ColoursApplyToAllOnlyWhenTicked)
{
    tick(p->m_applyAllCheck, true);
    EXPECT_FALSE(p->IsChanged()) << "the check box alone is no change";
    pick(p->m_fontColour, wxColour(10, 20, 30));
    for (wxColourPickerCtrl* plane : {p->m_reColour, p->m_heColour, p->m_rhColour})
        EXPECT_EQ(plane->GetColour(), wxColour(10, 20, 30));
    // A pick on any plane spreads to the other planes but not to the font, whereas the font pick
    // above spread to all three planes.
    pick(p->m_heColour, wxColour(1, 2, 3));
    EXPECT_EQ(p->m_reColour->GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(p->m_fontColour->GetColour(), wxColour(10, 20, 30)) << "the font colour is never set by it";

    tick(p->m_applyAllCheck, false);
    pick(p->m_rhColour, wxColour(200, 0, 0));
    EXPECT_EQ(p->m_reColour->GetColour(), wxColour(1, 2, 3));
    apply();
    // The pane names planes by world axes and the grid by scene axes: re is xy and rh is xz,
    // because elevation is y and northing is z only in the scene... here the check ties each
    // picker to its grid colour.
    EXPECT_EQ(grid->xyColour, wxColour(1, 2, 3));
    EXPECT_EQ(grid->xzColour, wxColour(200, 0, 0));
    // The settings keep colours as text, so the spaces after the commas are part of the
    // comparison.
    EXPECT_EQ(config->xzAxisColour, wxS("rgb(200, 0, 0)"));
    EXPECT_EQ(config->fontCol, wxS("rgb(10, 20, 30)"));
    EXPECT_FALSE(config->applyAll);
}

TEST_F(CoordGridPaneTest, CheckBoxesEnableTheirControlsAndApplyWritesTheLabelSettings)
{
    tick(p->m_showGridsCheck, true);
    EXPECT_TRUE(p->m_notebook->IsEnabled());
    EXPECT_FALSE(config->renderGrid) << "ticking alone does not show the grid";
    tick(p->m_showLabelsCheck, true);
    EXPECT_TRUE(p->m_labelPanel->IsEnabled());

    tick(p->m_showHLabelsCheck, true);
    // The positions are chosen while the boxes are enabled and the labels are switched off
    // afterwards, so the checks below can tell a disabled choice from a lost one.
    choose(p->m_hLabelPosRRadio, 1);
    choose(p->m_hLabelPosERadio, 1);
    tick(p->m_showHLabelsCheck, false);
    // IsThisEnabled() reads the control's own state; IsEnabled() would also be false if merely a
    // parent were disabled.
    EXPECT_FALSE(p->m_hLabelPosRRadio->IsThisEnabled());
    EXPECT_FALSE(p->m_hLabelPosERadio->IsThisEnabled());
    EXPECT_EQ(p->m_hLabelPosRRadio->GetSelection(), 1);
    EXPECT_EQ(p->m_hLabelPosRRadio->GetString(1), wxS("Right     "));
    tick(p->m_showRLabelsCheck, true);
    choose(p->m_rLabelPosHRadio, 1);
    tick(p->m_showELabelsCheck, true);
    choose(p->m_eLabelPosRRadio, 1);
    spinTo(p->m_fontSizeSpin, 14);
    spinTo(p->m_decPlacesSpin, 3);
    apply();
    EXPECT_TRUE(config->renderGrid);
    EXPECT_TRUE(config->fontRender);
    // The pane's H, R and E labels are stored under Z, X and Y, and the position's letter follows
    // the same rule: m_hLabelPosRRadio goes to fontZPosX and m_rLabelPosHRadio to fontXPosZ.
    EXPECT_FALSE(config->showFontZ);
    EXPECT_EQ(config->fontZPosX, 1) << "a disabled choice is still written";
    EXPECT_EQ(config->fontZPosY, 1);
    EXPECT_TRUE(config->showFontX);
    EXPECT_EQ(config->fontXPosZ, 1);
    EXPECT_EQ(config->fontXPosY, 0);
    EXPECT_TRUE(config->showFontY);
    EXPECT_EQ(config->fontYPosX, 1);
    EXPECT_EQ(config->fontSize, 14);
    EXPECT_EQ(config->fontDecPlac, 3);

    tick(p->m_showGridsCheck, false);
    EXPECT_FALSE(p->m_notebook->IsEnabled());
    // These two must stay outside what the grid check box disables, or the user could neither
    // switch the grid on again nor apply having switched it off.
    EXPECT_TRUE(p->m_showGridsCheck->IsEnabled());
    EXPECT_TRUE(p->m_applyButt->IsEnabled());
}

TEST_F(CoordGridPaneTest, ToolsSwitchGridAndLabelsAtOnce)
{
    config->fontRender = false;
    p->UpdateFromGrid();
    frame->SetModified(false);
    // Labels need the grid.
    menu(F::ID_SHOWCOORDINATESTOOL);
    EXPECT_FALSE(config->fontRender);
    EXPECT_FALSE(p->m_showLabelsCheck->GetValue());

    menu(F::ID_SHOWCOORDSYSTOOL);
    EXPECT_TRUE(config->renderGrid);
    EXPECT_TRUE(p->m_showGridsCheck->GetValue());
    EXPECT_TRUE(p->m_notebook->IsEnabled());
    // Labels on with every axis switched off: all three axes come on.
    config->showFontX = config->showFontY = config->showFontZ = false;
    // The flags were changed directly in the settings, so the pane has to be refreshed before its
    // check boxes agree with them.
    p->UpdateFromGrid();
    menu(F::ID_SHOWCOORDINATESTOOL);
    EXPECT_TRUE(config->fontRender);
    EXPECT_TRUE(config->showFontX && config->showFontY && config->showFontZ);
    EXPECT_TRUE(p->m_showLabelsCheck->GetValue());
    EXPECT_TRUE(p->m_showHLabelsCheck->GetValue());
    EXPECT_TRUE(p->m_labelPanel->IsEnabled());
    // An axis the user switched off stays off on the next round.
    config->showFontY = false;
    // The first call switches the labels off and the second on again. X and Z are still on, so the
    // rule that turns on all axes when none is left does not apply and Y stays off.
    menu(F::ID_SHOWCOORDINATESTOOL);
    menu(F::ID_SHOWCOORDINATESTOOL);
    EXPECT_TRUE(config->fontRender);
    EXPECT_FALSE(config->showFontY);

    menu(F::ID_SHOWCOORDSYSTOOL);
    EXPECT_FALSE(config->renderGrid);
    EXPECT_FALSE(p->m_showGridsCheck->GetValue());
    // The tools write the settings and the check boxes together, which leaves no edit waiting for
    // Apply, and showing or hiding the grid does not mark the project.
    EXPECT_FALSE(p->IsChanged());
    EXPECT_FALSE(frame->Project().modified);
}

// A user imports a flat map (every elevation 0), switches the grid and
// "Show coordinates" on with the two tools and looks at it: the grid walls
// stand above the map and the labels read the map's own coordinates.
TEST_F(CoordGridPaneTest, LabelsAppearOnAFlatModelWithTheTwoTools)
{
    // The settings file has to be in place before the application starts, so the run begun by
    // SetUp() ends first. Black background, green lines and magenta labels are set so that the
    // pixel count at the end can tell them apart from the grey map.
    quit();
    writeFile(dir.configPath(), "[Layout]\nshowSplash=0\n"
                                "[OpenGLSettings]\nbgColour=rgb(0,0,0)\n"
                                "[OpenGLSettings/Gizmos/GridGizmo]\nvwpPos=4\n"
                                "[OpenGLSettings/Gizmos/Grid]\nxyAxisColour=rgb(0,255,0)\n"
                                "yzAxisColour=rgb(0,255,0)\nxzAxisColour=rgb(0,255,0)\n"
                                "[OpenGLSettings/Gizmos/Grid/Font]\nfontCol=rgb(255,0,255)\nfontSize=16\n");
    start();
    boot();
    const wxString map = dir.path() + wxS("flat.ts");
    // Each vertex gives easting, elevation and northing, so the map is a square of 2000 by 2000 at
    // elevation 0, made of two triangles that share the edge from 1 to 3.
    writeFile(map, "GOCAD TSurf 1\nHEADER {\nname:map\n*solid*color:0.5 0.5 0.5 1\n}\nTFACE\n"
                   "VRTX 1 500000 0 6000000\nVRTX 2 502000 0 6000000\nVRTX 3 502000 0 6002000\n"
                   "VRTX 4 500000 0 6002000\nTRGL 1 2 3\nTRGL 1 3 4\nEND\n");
    type(p->m_rSpacingText, "500");
    type(p->m_hSpacingText, "500");
    apply();
    ASSERT_EQ(frame->ImportFile(map, false, false), 0);
    menu(F::ID_SHOWCOORDSYSTOOL);
    menu(F::ID_SHOWCOORDINATESTOOL);
    ASSERT_TRUE(config->renderGrid);
    ASSERT_TRUE(config->fontRender);

    // The grid stands around the map, one elevation spacing high.
    EXPECT_DOUBLE_EQ(grid->minX, 0.0);
    // The scene box begins at 0 although the map begins at easting 500000: the import has moved
    // the reference there, and the first label must add it back to read 500000.
    EXPECT_DOUBLE_EQ(grid->maxX, 2000.0);
    EXPECT_DOUBLE_EQ(grid->minY, 0.0);
    EXPECT_DOUBLE_EQ(grid->maxY, grid->getSpacingY());
    const std::vector<CCoordSysGrid::Label> labels =
        grid->labels(COGLCamera::Perspective, grid->labelOptionsFromSettings());
    ASSERT_FALSE(labels.empty());
    EXPECT_DOUBLE_EQ(labels.front().value, 500000.0) << "the first easting is the map's";

    // What the user sees: green grid lines and magenta labels around the grey map.
    const wxString file = toWx(test_scratch::path("grid.png"));
    ASSERT_TRUE(frame->Canvas()->renderToImage(0, 480, 360, file, false));
    wxImage image(file, wxBITMAP_TYPE_PNG);
    // Removed as soon as the image is in memory and before the check, so a failed read leaves no
    // file behind.
    wxRemoveFile(file);
    ASSERT_TRUE(image.IsOk());
    int green = 0, magenta = 0, grey = 0;
    const unsigned char* px = image.GetData();
    // wxImage keeps its pixels as packed red, green and blue bytes without padding between rows,
    // so one pointer moving by 3 visits the whole picture.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, px += 3)
    {
        const int r = px[0], g = px[1], b = px[2];
        // Each comparison adds 0 or 1. The limits keep the three classes apart: green and magenta
        // need channels more than 60 apart, while grey allows less than 12.
        green += g > 150 && r < 90 && b < 90;
        magenta += r > 150 && b > 150 && g < 90;
        // The lower limit on red keeps out the black background, whose equal channels would
        // otherwise count as grey.
        grey += r > 40 && std::abs(r - g) < 12 && std::abs(r - b) < 12;
    }
    EXPECT_GT(grey, 2000) << "the map is in view";
    EXPECT_GT(green, 150) << "grid lines are drawn";
    EXPECT_GT(magenta, 150) << "labels are drawn";
}
