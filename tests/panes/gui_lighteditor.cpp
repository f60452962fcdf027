// The "Edit light sources" pane of the main window: creating and changing
// lights, the checks of its main button in their order, the reset and spin
// buttons and the world coordinates it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orvex_viewerFrame.h"
#include "../app/FrameDriver.h"
#include "panes/CLightEditPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLLighting.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "PaneTestSupport.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
using F = orvex_viewerFrame;

// Starts the main window for each test and keeps pointers to the canvas, the light editor and the
// lighting inside it. They are borrowed from the frame and never freed here. The tests fill the
// editor's controls, press its buttons and then compare the canvas's light list with what was
// typed.
class LightEditorTest : public FrameFixture
{
protected:
    // The log is emptied before start(), so messages from the start itself stay in it. The
    // pointers can be fetched only once start() has made the frame. A failed ASSERT in SetUp keeps
    // the test body from running, so no test works with a null lighting.
    void SetUp() override
    {
        TestLog::instance().clear();
        start();
        canvas = frame->Canvas();
        editor = frame->LightEditPanel();
        lighting = canvas->getLighting();
        ASSERT_NE(lighting, nullptr);
    }
    std::string text(const wxTextCtrl* field) { return toUtf8(field->GetValue()); }
    // Fills the three fields of a coordinate page in the order x, y (elevation), z. ChangeValue
    // sends no text event, so nothing reacts until a button is pressed.
    void typePage(CoordinateFields& page, const char* x, const char* y, const char* z)
    {
        page.text[0]->ChangeValue(toWx(x));
        page.text[1]->ChangeValue(toWx(y));
        page.text[2]->ChangeValue(toWx(z));
    }

    CBasicOpenGLWindow* canvas = nullptr;
    CLightEditPanel* editor = nullptr;
    COGLLighting* lighting = nullptr;
};
} // namespace

TEST_F(LightEditorTest, StartsInCreateModeWithItsDefaults)
{
    EXPECT_TRUE(editor->IsCreateMode());
    // -1 stands for no edited light; otherwise the value is an index into lighting->lights.
    EXPECT_EQ(editor->GetEditedLight(), -1);
    EXPECT_EQ(editor->m_okButt->GetLabel(), wxS("Create"));
    EXPECT_TRUE(editor->m_nameText->GetValue().empty());
    EXPECT_FALSE(editor->m_nameText->IsEditable());
    EXPECT_TRUE(editor->m_activeCheck->GetValue());
    EXPECT_TRUE(editor->m_pointRadio->GetValue());
    EXPECT_EQ(editor->m_diffusePicker->GetColour(), wxColour(255, 255, 255));
    EXPECT_EQ(editor->m_ambientPicker->GetColour(), wxColour(51, 51, 51));
    EXPECT_TRUE(editor->m_diffuseIntensityText->GetValue().empty());
    EXPECT_TRUE(editor->m_ambientIntensityText->GetValue().empty());
    EXPECT_EQ(text(editor->m_multiplierText), "1.0");
    EXPECT_EQ(text(editor->m_constantText), "1.0");
    EXPECT_EQ(text(editor->m_linearText), "0.2");
    EXPECT_EQ(text(editor->m_quadricText), "0.2");
    EXPECT_EQ(text(editor->m_position.text[2]), "-5.0");
    EXPECT_EQ(text(editor->m_target.text[2]), "0.0");
    // The light list and the choice hold the canvas's default light.
    ASSERT_EQ(lighting->getLightCount(), 1);
    EXPECT_EQ(lighting->lights[0].name, "light");
    EXPECT_EQ(drive(frame).lightChoice()->GetStringSelection(), wxS("light"));
}

TEST_F(LightEditorTest, CreatesALightFromTheFieldsAndThenChangesThatLight)
{
    // With this reference a typed x loses 1000, and a typed z becomes 2000 - z in the scene.
    frame->Project().setReference(1000.0, 2000.0);
    canvas->setVerticalExaggeration(2.0f, false);
    menu(F::ID_CREATELIGHTTOOL);
    ASSERT_TRUE(pane("LightEditPane").IsShown());
    EXPECT_TRUE(editor->IsCreateMode());
    EXPECT_EQ(text(editor->m_nameText), "light001");

    // Cleared here so that the flag found set after the click can only come from creating the
    // light.
    frame->SetModified(false);
    editor->m_directionalRadio->SetValue(true);
    editor->m_activeCheck->SetValue(false);
    editor->m_diffusePicker->SetColour(wxColour(128, 64, 255));
    editor->m_diffuseIntensityText->ChangeValue(wxS("0.75"));
    editor->m_multiplierText->ChangeValue(wxS("1,5"));
    editor->m_linearText->ChangeValue(wxS("0.3"));
    // z = reference H + 5 is a scene z of -5; y is multiplied by the exaggeration.
    typePage(editor->m_position, "2.5x", "30", "2005");
    typePage(editor->m_target, "1000", "0", "2000");
    ModalAnswerer answerer;
    click(editor->m_okButt);
    EXPECT_TRUE(answerer.seen().empty());

    ASSERT_EQ(lighting->getLightCount(), 2);
    // This reference points into the lights vector and holds only while no light is added or
    // moved. It is last read before the next click.
    const CLightSource& made = lighting->lights[1];
    EXPECT_EQ(made.name, "light001");
    EXPECT_FALSE(made.active);
    EXPECT_TRUE(made.directional);
    // Reading stops at the first character that is not part of the number, so "2.5x" counts as 2.5
    // and the scene x is 2.5 - 1000 = -997.5.
    EXPECT_FLOAT_EQ(made.position.x, 2.5f - 1000.0f);
    EXPECT_FLOAT_EQ(made.position.y, 60.0f);
    EXPECT_FLOAT_EQ(made.position.z, -5.0f);
    EXPECT_FLOAT_EQ(made.position.w, 1.0f);
    EXPECT_FLOAT_EQ(made.target.x, 0.0f);
    EXPECT_FLOAT_EQ(made.target.z, 0.0f);
    // The comma ends the number in the same way: "1,5" is read as 1, not as 1.5.
    EXPECT_DOUBLE_EQ(made.multiplier, 1.0);
    EXPECT_DOUBLE_EQ(made.linearAttenuation, 0.3);
    EXPECT_DOUBLE_EQ(made.diffuseIntensity, 0.75);
    // The empty ambient intensity keeps the new light's default.
    EXPECT_DOUBLE_EQ(made.ambientIntensity, 1.0);
    EXPECT_FLOAT_EQ(made.diffuseColour.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(made.diffuseColour.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(made.diffuseColour.b, 1.0f);
    EXPECT_FLOAT_EQ(made.diffuseColour.a, 1.0f);
    EXPECT_FLOAT_EQ(made.ambientColour.r, 51.0f / 255.0f);

    // Creating switches the editor to Change mode on the new light, so a second press cannot add a
    // duplicate.
    EXPECT_FALSE(editor->IsCreateMode());
    EXPECT_EQ(editor->m_okButt->GetLabel(), wxS("Change"));
    EXPECT_EQ(editor->GetEditedLight(), 1);
    EXPECT_EQ(drive(frame).lightChoice()->GetSelection(), 1);
    EXPECT_EQ(drive(frame).lightChoice()->GetStringSelection(), wxS("light001"));
    EXPECT_TRUE(frame->Project().modified);

    // Pressed again it changes the same light.
    editor->m_constantText->ChangeValue(wxS("2"));
    click(editor->m_okButt);
    EXPECT_EQ(lighting->getLightCount(), 2);
    EXPECT_DOUBLE_EQ(lighting->lights[1].constantAttenuation, 2.0);

    // Loading shows the stored light as it was typed.
    editor->m_diffusePicker->SetColour(*wxBLACK);
    editor->LoadLight(1);
    EXPECT_EQ(editor->m_diffusePicker->GetColour(), wxColour(128, 64, 255));
    // The way back from the scene: -997.5 + 1000 = 2.50, 60 / 2 = 30.00 and 2000 - (-5) = 2005.00.
    // Coordinates are shown with two decimals, factors and intensities with three.
    EXPECT_EQ(text(editor->m_position.text[0]), "2.50");
    EXPECT_EQ(text(editor->m_position.text[1]), "30.00");
    EXPECT_EQ(text(editor->m_position.text[2]), "2005.00");
    EXPECT_EQ(text(editor->m_multiplierText), "1.000");
    EXPECT_EQ(text(editor->m_diffuseIntensityText), "0.750");
    EXPECT_TRUE(editor->m_directionalRadio->GetValue());

    // A second new light needs the tool again, which proposes the next name.
    menu(F::ID_CREATELIGHTTOOL);
    EXPECT_TRUE(pane("LightEditPane").IsShown());
    EXPECT_EQ(text(editor->m_nameText), "light002");
}

TEST_F(LightEditorTest, ANewLightStartsFromTheLightLastLoaded)
{
    // Written straight into the list, past the editor, so the fields can show these values only by
    // reading the stored light.
    lighting->lights[0].multiplier = 3.5;
    lighting->lights[0].diffuseColour = glm::vec4(0.5f, 0.25f, 1.0f, 1.0f);
    menu(F::ID_LIGHTPROPERTIESTOOL);
    ASSERT_TRUE(pane("LightEditPane").IsShown());
    EXPECT_FALSE(editor->IsCreateMode());
    EXPECT_EQ(text(editor->m_nameText), "light");
    EXPECT_EQ(text(editor->m_multiplierText), "3.500");
    // 0.5 x 255 = 127.5 and 0.25 x 255 = 63.75, truncated.
    EXPECT_EQ(editor->m_diffusePicker->GetColour(), wxColour(127, 63, 255));

    // Going to Create mode replaces the name but keeps the other values, so the multiplier of the
    // loaded light carries over to the new one.
    menu(F::ID_CREATELIGHTTOOL);
    EXPECT_TRUE(pane("LightEditPane").IsShown());
    EXPECT_TRUE(editor->IsCreateMode());
    EXPECT_EQ(text(editor->m_nameText), "light001");
    EXPECT_EQ(text(editor->m_multiplierText), "3.500");
    // Selecting a light in Create mode leaves the controls alone.
    editor->SelectLight(0);
    EXPECT_EQ(text(editor->m_nameText), "light001");
    click(editor->m_okButt);
    ASSERT_EQ(lighting->getLightCount(), 2);
    EXPECT_DOUBLE_EQ(lighting->lights[1].multiplier, 3.5);
    EXPECT_EQ(lighting->lights[1].name, "light001");
    EXPECT_EQ(editor->GetEditedLight(), 1);
}

TEST_F(LightEditorTest, ChecksRunInTheirOrderAndARefusalChangesNothing)
{
    // One refusal: the message expected, the fields emptied to provoke it and the mode the editor
    // is in.
    struct Case
    {
        const char* message;
        std::vector<wxTextCtrl*> emptied;
        // True only for the duplicate name: in Change mode a light may keep its own name.
        bool create;
    };
    CoordinateFields& p = editor->m_position;
    CoordinateFields& t = editor->m_target;
    // Except for the last row, each case breaks a later check as well, by emptying a second field
    // or, for the duplicate name, the multiplier. Getting the first message alone shows which
    // check runs earlier and that the first failure ends the run.
    const std::vector<Case> cases = {
        {"No name specified.", {editor->m_nameText, editor->m_multiplierText}, false},
        {"A light source with this name already exists.", {editor->m_multiplierText}, true},
        {"No multiplier specified.", {editor->m_multiplierText, editor->m_constantText}, false},
        {"No constant attenuation specified.", {editor->m_constantText, p.text[0]}, false},
        {"No linear attenuation specified.", {editor->m_linearText, editor->m_quadricText}, false},
        {"No quadric attenuation specified.", {editor->m_quadricText, t.text[2]}, false},
        {"Check position.", {p.text[1], t.text[0]}, false},
        {"Check target.", {t.text[1]}, false},
    };
    editor->LoadLight(0);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.message);
        // The mode is set before loading. LoadLight fills the fields in Create mode too, unlike
        // SelectLight, which leaves them alone there.
        editor->SetMode(k.create);
        editor->LoadLight(0); // every field filled ("light" is taken in Create mode)
        for (wxTextCtrl* field : k.emptied)
            field->ChangeValue(wxS(""));
        frame->SetModified(false);
        // A new answerer for each case, so the count of one covers this click alone.
        ModalAnswerer answerer;
        click(editor->m_okButt);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, "Message");
        EXPECT_EQ(answerer.seen()[0].message, k.message);
        EXPECT_EQ(lighting->getLightCount(), 1);
        EXPECT_EQ(lighting->lights[0].name, "light");
        EXPECT_EQ(editor->IsCreateMode(), k.create);
        EXPECT_FALSE(frame->Project().modified);
    }
    // The intensity fields are not checked.
    editor->SetMode(false);
    editor->LoadLight(0);
    editor->m_ambientIntensityText->ChangeValue(wxS(""));
    ModalAnswerer answerer;
    click(editor->m_okButt);
    EXPECT_TRUE(answerer.seen().empty());
    // The empty field leaves the light's value at 1.0 instead of storing 0.
    EXPECT_DOUBLE_EQ(lighting->lights[0].ambientIntensity, 1.0);
}

TEST_F(LightEditorTest, ResetAndSpinButtonsWorkInWorldCoordinates)
{
    frame->Project().setReference(1000.0, 2000.0);
    setSceneCentre(frame->Project().objects, glm::vec3(3.0f, 7.0f, 4.0f));
    canvas->setVerticalExaggeration(2.0f, false);
    // Position goes to the reference point in x and z; the centre's own x of 3 and z of 4 play no
    // part. Only its y counts: 10 x 7 / 2 = 35.
    click(editor->m_resetPosButt);
    EXPECT_EQ(text(editor->m_position.text[0]), "1000.00");
    EXPECT_EQ(text(editor->m_position.text[1]), "35.00"); // 10 x centre y / e
    EXPECT_EQ(text(editor->m_position.text[2]), "2000.00");
    typePage(editor->m_target, "1", "2", "3");
    click(editor->m_resetTargetButt);
    EXPECT_EQ(text(editor->m_target.text[0]), "1000.00");
    EXPECT_EQ(text(editor->m_target.text[1]), "0.00");
    EXPECT_EQ(text(editor->m_target.text[2]), "2000.00");

    // Each step moves the light by 1 in the view's coordinates: x and z by 1,
    // the shown elevation by 1 / exaggeration; the page is rewritten.
    typePage(editor->m_position, "5", "10", "-5.0");
    // The shown 10 is 20 in the scene; one step up makes 21, shown as 10.50. The untouched x
    // changes from "5" to "5.00" because the whole page is written again.
    spin(editor->m_position.spin[1], true);
    EXPECT_EQ(text(editor->m_position.text[1]), "10.50");
    EXPECT_EQ(text(editor->m_position.text[0]), "5.00");
    spin(editor->m_position.spin[0], true);
    // Scene z runs against the shown z: -5 is 2005 in the scene, and the down button moves it to
    // 2006, shown as -6.00.
    spin(editor->m_position.spin[2], false);
    EXPECT_EQ(text(editor->m_position.text[0]), "6.00");
    EXPECT_EQ(text(editor->m_position.text[2]), "-6.00");
    spin(editor->m_target.spin[1], false);
    EXPECT_EQ(text(editor->m_target.text[1]), "-0.50");
    // Nothing reached a light.
    EXPECT_EQ(lighting->getLightCount(), 1);
}

TEST_F(LightEditorTest, ChangeWithoutAnEditedLightDoesNothing)
{
    // The properties tool while the choice has no selection loads nothing.
    drive(frame).lightChoice()->SetSelection(wxNOT_FOUND);
    menu(F::ID_LIGHTPROPERTIESTOOL);
    // The tool leaves Create mode even with nothing to load, which gives the state under test:
    // Change mode with edited light -1.
    ASSERT_FALSE(editor->IsCreateMode());
    EXPECT_EQ(editor->GetEditedLight(), -1);
    // A copy, not a reference, or the comparison at the end would check the light against itself.
    const CLightSource before = lighting->lights[0];
    frame->SetModified(false);
    editor->m_multiplierText->ChangeValue(wxS("9"));
    ModalAnswerer answerer;
    click(editor->m_okButt);
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_FALSE(frame->Project().modified);
    EXPECT_EQ(lighting->getLightCount(), 1);
    EXPECT_DOUBLE_EQ(lighting->lights[0].multiplier, before.multiplier);
}

TEST_F(LightEditorTest, TheEditedLightIsFoundAgainAfterTheListMoved)
{
    // Added directly to the list, so that the edited light is not the first one and a mix-up of
    // the two would show.
    lighting->lights.push_back(CLightSource(canvas));
    lighting->lights[1].name = "second";
    editor->SetMode(false);
    editor->LoadLight(1);
    // The list moves its lights to new storage (the old one is kept alive,
    // so a pointer into it would write where nobody looks).
    std::vector<CLightSource> moved = lighting->lights;
    std::vector<CLightSource> oldStorage;
    // Swapping vectors exchanges their buffers without copying: oldStorage now owns the very
    // elements that were there when light 1 was loaded, and the next swap puts the copies in the
    // list.
    oldStorage.swap(lighting->lights);
    lighting->lights.swap(moved);
    // Makes sure the light really has a new address; otherwise the checks below would prove
    // nothing.
    ASSERT_NE(&oldStorage[1], &lighting->lights[1]);

    editor->m_multiplierText->ChangeValue(wxS("7"));
    click(editor->m_okButt);
    // The 7 arrives in the light now in the list, so the editor looks it up at the click.
    EXPECT_DOUBLE_EQ(lighting->lights[1].multiplier, 7.0);
    EXPECT_EQ(lighting->lights[1].name, "second");
    EXPECT_DOUBLE_EQ(lighting->lights[0].multiplier, 1.0);
}
