// The "Settings" notebook and the "Coordinate System Gizmo" pane of the main
// window: every program setting loaded into its control and written back by
// "Apply" (to the 3D view at once and to "config.ini" on exit), the normal
// colours' gradient rule, and the axis gizmo's corner and colours.
#include <gtest/gtest.h>

#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CStandardCoordSysGizmo.h"
#include "PaneTestSupport.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
// Runs each test against a freshly started main window. The pointers below belong to the current
// start, so a test that calls quit() and start() itself must call boot() before it uses them
// again.
class SettingsPanesTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        start();
        boot();
    }
    // Fetches the panes and the gizmo anew from the running frame. It returns void because the
    // ASSERT macros need that; they leave boot() only, so a failure here skips the test body when
    // it comes from SetUp() but not when it comes from restart().
    void boot()
    {
        ASSERT_NE(frame, nullptr);
        config = frame->Configuration();
        settings = frame->SettingsPanel();
        gizmoPane = frame->GizmoPanel();
        gizmo = frame->Canvas()->getAxisGizmo();
        ASSERT_NE(gizmo, nullptr);
    }
    // Ends the program, which writes "config.ini", and starts it again on the stored settings, so
    // that a test sees what survived.
    void restart()
    {
        quit();
        start();
        boot();
    }
    // Gives "r,g,b" without spaces, so it can be compared with axisColour() directly but not with
    // a stored setting, which reads "rgb(r, g, b)" after "Apply". Alpha is left out.
    static std::string rgb(const wxColourPickerCtrl* picker)
    {
        const wxColour c = picker->GetColour();
        return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
    }
    static std::string text(const wxTextCtrl* field) { return toUtf8(field->GetValue()); }
    // The axis is 0 for x, 1 for y and 2 for z. The colour comes from the gizmo itself, not from
    // the settings, so it shows whether "Apply" reached the view.
    std::string axisColour(int axis)
    {
        int r = 0, g = 0, b = 0;
        gizmo->getAxisColour(axis, r, g, b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }

    // Null until boot() has run; the fixture only borrows these objects and deletes none of them.
    CConfiguration* config = nullptr;
    CSettingsPanel* settings = nullptr;
    CStdCoordSysGizmoPanel* gizmoPane = nullptr;
    CStandardCoordSysGizmo* gizmo = nullptr;
};
} // namespace

TEST_F(SettingsPanesTest, PanesFloatHiddenAndOpenFromTheirCommands)
{
    // Held by reference, so the checks after each menu command read the pane's present state
    // rather than a copy taken before it.
    wxAuiPaneInfo& s = pane("SettingsPane");
    EXPECT_EQ(s.window, settings);
    EXPECT_EQ(s.caption, wxS("Settings"));
    EXPECT_TRUE(s.IsFloating());
    EXPECT_FALSE(s.IsShown());
    EXPECT_FALSE(s.IsResizable());
    wxAuiPaneInfo& g = pane("StdCooGrdGizmoPane");
    EXPECT_EQ(g.window, gizmoPane);
    EXPECT_EQ(g.caption, wxS("Coordinate System Gizmo"));
    EXPECT_TRUE(g.IsFloating());
    EXPECT_FALSE(g.IsShown());
    EXPECT_TRUE(g.IsResizable());

    menu(orvex_viewerFrame::ID_EDITSETTINGSITEM);
    EXPECT_TRUE(s.IsShown());
    // It opens beside the 3D view, not over the menu bar.
    EXPECT_GE(s.floating_pos.y, frame->Canvas()->GetScreenPosition().y);
    // The same command toggles: sent a second time, it hides the pane.
    menu(orvex_viewerFrame::ID_EDITSETTINGSITEM);
    EXPECT_FALSE(s.IsShown());

    // The "OpenGL" page holds a notebook of its own, with its tabs on the left; "Gizmos" is the
    // third page of that inner one.
    EXPECT_EQ(settings->m_notebook->GetPageCount(), 3u);
    EXPECT_EQ(settings->m_notebook->GetPageText(1), wxS("OpenGL"));
    EXPECT_EQ(settings->m_openGLNotebook->GetPageText(2), wxS("Gizmos"));
    EXPECT_TRUE(settings->m_openGLNotebook->HasFlag(wxNB_LEFT));
}

TEST_F(SettingsPanesTest, EverySettingLoadsIntoItsControl)
{
    // The defaults: different normal colours make a gradient.
    EXPECT_EQ(config->normCol_1, wxS("rgb(0,255,0)"));
    EXPECT_TRUE(settings->m_gradientCheck->GetValue());
    EXPECT_TRUE(settings->m_normColour2->IsEnabled());

    // No two colours and no two numbers here are alike, so a value loaded into the wrong control
    // fails a check below.
    config->showSplash = false;
    config->bgColour = wxS("rgb(10,20,30)");
    config->lineColour = wxS("rgb(40,50,60)");
    config->pointColour = wxS("rgb(70,80,90)");
    config->camFontCol = wxS("rgb(1,2,3)");
    config->camFontSize = 20;
    config->invW = true;
    config->invX = false;
    config->invY = true;
    config->exploVal = 12.5;
    config->pointSize = 3.256;
    config->normLengthFak = 50.0;
    config->fcsSize = 7.0;
    config->fcsColour = wxS("rgb(9,8,7)");
    config->cullBackFace = false;
    config->vwpPos = 1;
    config->xAxisColour = wxS("rgb(100,0,0)");
    config->yAxisColour = wxS("rgb(0,100,0)");
    config->zAxisColour = wxS("rgb(0,0,100)");
    config->normCol_1 = wxS("rgb(5,5,5)");
    config->normCol_2 = wxS("rgb(6,6,6)");
    settings->LoadSettings();

    EXPECT_FALSE(settings->m_splashCheck->GetValue());
    EXPECT_EQ(rgb(settings->m_bgColour), "10,20,30");
    EXPECT_EQ(rgb(settings->m_lineColour), "40,50,60");
    EXPECT_EQ(rgb(settings->m_pointColour), "70,80,90");
    EXPECT_EQ(rgb(settings->m_camFontColour), "1,2,3");
    EXPECT_EQ(settings->m_camFontSizeSpin->GetValue(), 20);
    EXPECT_TRUE(settings->m_invWheelCheck->GetValue());
    EXPECT_FALSE(settings->m_invXCheck->GetValue());
    EXPECT_TRUE(settings->m_invYCheck->GetValue());
    // The text fields show two decimals: 12.5 is padded to "12.50" and 3.256 is rounded to "3.26".
    EXPECT_EQ(text(settings->m_exploValText), "12.50");
    EXPECT_EQ(text(settings->m_pointSizeText), "3.26");
    EXPECT_EQ(text(settings->m_normLengthText), "50.00");
    EXPECT_EQ(text(settings->m_fcsSizeText), "7.00");
    EXPECT_EQ(rgb(settings->m_fcsColour), "9,8,7");
    EXPECT_FALSE(settings->m_cullCheck->GetValue());
    EXPECT_EQ(settings->m_gizmoCornerRadio->GetSelection(), 1);
    EXPECT_EQ(rgb(settings->m_xAxisColour), "100,0,0");
    EXPECT_EQ(rgb(settings->m_yAxisColour), "0,100,0");
    EXPECT_EQ(rgb(settings->m_zAxisColour), "0,0,100");
    EXPECT_EQ(rgb(settings->m_normColour1), "5,5,5");
    EXPECT_EQ(rgb(settings->m_normColour2), "6,6,6");

    // A text that names no colour leaves its picker; a font size outside
    // 6..25 and a corner outside 0..4 are kept within the controls.
    config->bgColour = wxS("no colour");
    config->camFontSize = 3;
    config->vwpPos = 9;
    settings->LoadSettings();
    EXPECT_EQ(rgb(settings->m_bgColour), "10,20,30");
    EXPECT_EQ(settings->m_camFontSizeSpin->GetValue(), 6);
    // The two limits work differently: font size 3 is raised to the minimum of 6, while corner 9
    // selects nothing new and leaves entry 1 from the load before.
    EXPECT_EQ(settings->m_gizmoCornerRadio->GetSelection(), 1);
    settings->m_camFontSizeSpin->SetValue(30);
    EXPECT_EQ(settings->m_camFontSizeSpin->GetValue(), 25);

    // The gradient test compares texts, not colours.
    config->normCol_1 = wxS("rgb(0,255,0)");
    // Both texts name the same green, but the blanks make them differ, so the box is ticked.
    config->normCol_2 = wxS("rgb(0, 255, 0)");
    settings->LoadSettings();
    EXPECT_TRUE(settings->m_gradientCheck->GetValue());
    // Equal texts mean one colour: the second picker is then disabled and shows black, not the
    // stored normCol_2.
    config->normCol_2 = wxS("rgb(0,255,0)");
    settings->LoadSettings();
    EXPECT_FALSE(settings->m_gradientCheck->GetValue());
    EXPECT_EQ(rgb(settings->m_normColour1), "0,255,0");
    EXPECT_EQ(rgb(settings->m_normColour2), "0,0,0");
    EXPECT_FALSE(settings->m_normColour2->IsEnabled());
    // Ticking the box enables the second picker at once, without waiting for "Apply".
    tick(settings->m_gradientCheck, true);
    EXPECT_TRUE(settings->m_normColour2->IsEnabled());
}

TEST_F(SettingsPanesTest, ApplyWritesEverySettingAndRefreshesTheView)
{
    // Cleared first, so that the check after "Apply" proves that settings do not mark the project
    // as changed.
    frame->SetModified(false);
    settings->m_splashCheck->SetValue(false);
    settings->m_bgColour->SetColour(wxColour(10, 20, 30));
    settings->m_camFontSizeSpin->SetValue(18);
    settings->m_invXCheck->SetValue(true);
    // The four texts cover a negative number, zero, a number between blanks and a unit ("  7.25px"
    // gives 7.25), and no number at all. ChangeValue() sets them without sending a text event.
    settings->m_exploValText->ChangeValue(wxS("-4.5"));
    settings->m_pointSizeText->ChangeValue(wxS("0"));
    settings->m_normLengthText->ChangeValue(wxS("  7.25px"));
    settings->m_fcsSizeText->ChangeValue(wxS("abc"));
    settings->m_cullCheck->SetValue(false);
    tick(settings->m_gradientCheck, false);
    settings->m_normColour1->SetColour(wxColour(1, 2, 3));
    // Entries 0 to 3 are the corners; entry 4 hides the gizmo.
    choose(settings->m_gizmoCornerRadio, 4);
    settings->m_zAxisColour->SetColour(wxColour(0, 0, 128));
    // Read before the click, because "abc" in the size field must leave exactly this value in
    // place.
    const double fcsSize = config->fcsSize;
    click(settings->m_applyButt);

    EXPECT_FALSE(config->showSplash);
    EXPECT_EQ(config->bgColour, wxS("rgb(10, 20, 30)"));
    EXPECT_EQ(config->camFontSize, 18);
    EXPECT_TRUE(config->invX);
    EXPECT_DOUBLE_EQ(config->exploVal, -4.5) << "stored as typed";
    EXPECT_DOUBLE_EQ(config->pointSize, 0.0);
    EXPECT_DOUBLE_EQ(config->normLengthFak, 7.25);
    EXPECT_DOUBLE_EQ(config->fcsSize, fcsSize) << "a field without a number keeps its setting";
    EXPECT_FALSE(config->cullBackFace);
    EXPECT_EQ(config->normCol_1, wxS("rgb(1, 2, 3)"));
    // Without a gradient the first colour is written to both settings. The two equal texts are
    // what makes the next load untick the box again.
    EXPECT_EQ(config->normCol_2, wxS("rgb(1, 2, 3)"));
    EXPECT_EQ(config->vwpPos, 4);
    EXPECT_EQ(config->zAxisColour, wxS("rgb(0, 0, 128)"));
    // Colours the user left alone are rewritten in the same form.
    EXPECT_EQ(config->xAxisColour, wxS("rgb(255, 0, 0)"));
    EXPECT_FALSE(frame->Project().modified);

    // The view: background and culling at once, the gizmo hidden.
    GLfloat clear[4] = {0, 0, 0, 0};
    // Channels come back as fractions: 10 is stored as 10/255, about 0.0392. The tolerance of
    // 0.001 is below one colour step of 1/255, about 0.0039, so a neighbouring value would fail.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_NEAR(clear[0], 10 / 255.0f, 1e-3f);
    EXPECT_NEAR(clear[2], 30 / 255.0f, 1e-3f);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(gizmo->isShown());
    EXPECT_EQ(axisColour(2), "0,0,128");
    // Choosing a corner after "Not shown" has to do two things, show the gizmo again and move it
    // there.
    choose(settings->m_gizmoCornerRadio, 3);
    click(settings->m_applyButt);
    EXPECT_TRUE(gizmo->isShown());
    EXPECT_EQ(gizmo->getCorner(), CStandardCoordSysGizmo::BottomRight);

    // "config.ini" keeps them; the next start loads them into the pane.
    quit();
    // Read only after quit(), as the file is written on exit. It holds vwpPos=3 from the second
    // "Apply", not the 4 of the first, and switches are stored as 0 or 1.
    const std::string ini = readFile(dir.configPath());
    for (const char* piece : {"bgColour=rgb(10, 20, 30)", "normCol_1=rgb(1, 2, 3)", "normCol_2=rgb(1, 2, 3)",
                              "exploVal=-4.5", "cullBackFace=0", "vwpPos=3", "invX=1", "showSplash=0"})
        EXPECT_NE(ini.find(piece), std::string::npos) << piece;
    start();
    boot();
    EXPECT_FALSE(settings->m_gradientCheck->GetValue());
    EXPECT_FALSE(settings->m_normColour2->IsEnabled());
    // The second picker is black although normCol_2 was stored as 1, 2, 3, since equal colours
    // load as "no gradient".
    EXPECT_EQ(rgb(settings->m_normColour2), "0,0,0");
    EXPECT_EQ(text(settings->m_exploValText), "-4.50");
    EXPECT_EQ(settings->m_camFontSizeSpin->GetValue(), 18);
}

TEST_F(SettingsPanesTest, GizmoPaneSetsTheGizmoAndOnlyItsColoursAsSettings)
{
    // Loaded at start-up from the gizmo.
    EXPECT_EQ(gizmoPane->m_gizmo, gizmo);
    // The radio entries and the gizmo's corner values share one numbering, so they compare without
    // a conversion.
    EXPECT_EQ(gizmoPane->m_cornerRadio->GetSelection(), gizmo->getCorner());
    EXPECT_EQ(rgb(gizmoPane->m_xColour), axisColour(0));
    EXPECT_FALSE(gizmoPane->IsChanged());

    // "Apply" without a change does nothing.
    gizmo->setCorner(CStandardCoordSysGizmo::TopRight);
    click(gizmoPane->m_applyButt);
    EXPECT_EQ(gizmo->getCorner(), CStandardCoordSysGizmo::TopRight);

    // Another entry and back again still counts as a change.
    const int loaded = gizmoPane->m_cornerRadio->GetSelection();
    // The remainder keeps the detour among the four corners: from 3 it goes to 0, never to entry
    // 4, "Not shown". The pane notes that a choice was made and does not compare it with the
    // loaded one.
    choose(gizmoPane->m_cornerRadio, (loaded + 1) % 4);
    choose(gizmoPane->m_cornerRadio, loaded);
    EXPECT_TRUE(gizmoPane->IsChanged());
    click(gizmoPane->m_applyButt);
    // The gizmo leaves the top right corner set above, which shows that this "Apply" did write,
    // and the change mark is cleared by it.
    EXPECT_EQ(gizmo->getCorner(), loaded);
    EXPECT_FALSE(gizmoPane->IsChanged());

    // "Not shown" stops drawing; a corner draws it there again.
    const int storedCorner = config->vwpPos;
    choose(gizmoPane->m_cornerRadio, 4);
    click(gizmoPane->m_applyButt);
    EXPECT_FALSE(gizmo->isShown());
    choose(gizmoPane->m_cornerRadio, 0);
    // A colour goes both ways on "Apply", to the gizmo and to the settings, unlike the corner.
    pick(gizmoPane->m_yColour, wxColour(12, 34, 56));
    click(gizmoPane->m_applyButt);
    EXPECT_TRUE(gizmo->isShown());
    EXPECT_EQ(gizmo->getCorner(), CStandardCoordSysGizmo::TopLeft);
    EXPECT_EQ(axisColour(1), "12,34,56");
    EXPECT_EQ(config->yAxisColour, wxS("rgb(12, 34, 56)"));
    EXPECT_EQ(config->vwpPos, storedCorner) << "the corner is not a setting of this pane";

    // After a restart the colours are back, the corner is the stored one.
    config->vwpPos = 4;
    restart();
    EXPECT_EQ(axisColour(1), "12,34,56");
    EXPECT_EQ(rgb(gizmoPane->m_yColour), "12,34,56");
    EXPECT_FALSE(gizmo->isShown());
    EXPECT_EQ(gizmoPane->m_cornerRadio->GetSelection(), 4) << "\"Not shown\" with vwpPos 4";
}
