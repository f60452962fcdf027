// The colour-ramp dialog on grids, layers and meshes built in memory:
// loading a target, presets placed over the value range, editing entries,
// the preview strips, the checks before applying and what applying does.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "panes/CColourRampDlg.h"
#include "model/WxUtf8.h"

namespace
{
CRampPreset preset(const char* name, std::vector<PresetStop> stops)
{
    CRampPreset p;
    p.name = toWx(name);
    p.stops = std::move(stops);
    return p;
}

ColourStop stop(const wxColour& colour, double value)
{
    ColourStop s;
    s.colour = RampColour{colour.Red(), colour.Green(), colour.Blue()};
    s.value = value;
    return s;
}

// A layer of one triangle whose elevations (y) span low to high.
void fillLayer(CTriangleLayer& layer, float low, float high)
{
    layer.addVertex(glm::vec3(0.0f, low, 0.0f));
    layer.addVertex(glm::vec3(10.0f, high, 0.0f));
    layer.addVertex(glm::vec3(0.0f, (low + high) / 2.0f, 10.0f));
    layer.addTriangle(0, 1, 2);
    layer.boundingBox.update();
}

class ColourRampDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        frame = new wxFrame(nullptr, wxID_ANY, wxS("tree"));
        frame->Show();
        dlg = new CColourRampDlg(frame);
        config.rampPresets = {preset("Greys", {{0, 0, 0, 0}, {100, 255, 255, 255}}),
                              preset("Three", {{0, 255, 0, 0}, {50, 0, 255, 0}, {100, 0, 0, 255}})};
        dlg->SetConfiguration(&config);
        fillLayer(layer, 200.0f, 400.0f);
        grid.box.extendByPoint(glm::vec3(0.0f, 10.0f, 0.0f));
        grid.box.extendByPoint(glm::vec3(100.0f, 30.0f, 100.0f));
        grid.box.update();
        pumpPending();
    }
    void TearDown() override
    {
        frame->Destroy();
        pumpPending();
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    }

    void command(wxWindow* control, wxEventType type)
    {
        wxCommandEvent ev(type, control->GetId());
        ev.SetEventObject(control);
        ev.SetInt(0);
        control->ProcessWindowEvent(ev);
    }
    void click(wxButton* button) { command(button, wxEVT_BUTTON); }
    void choose(wxChoice* choice, int index)
    {
        choice->SetSelection(index);
        command(choice, wxEVT_CHOICE);
    }
    void chooseMode(int mode)
    {
        dlg->m_modeRadio->SetSelection(mode);
        command(dlg->m_modeRadio, wxEVT_RADIOBOX);
    }
    void spinTo(int value)
    {
        dlg->m_colourCountSpin->SetValue(value);
        wxSpinEvent ev(wxEVT_SPINCTRL, dlg->m_colourCountSpin->GetId());
        ev.SetEventObject(dlg->m_colourCountSpin);
        ev.SetPosition(value);
        dlg->m_colourCountSpin->ProcessWindowEvent(ev);
    }
    void pickEntryColour(const wxColour& colour)
    {
        dlg->m_entryColourPicker->SetColour(colour);
        wxColourPickerEvent ev(dlg->m_entryColourPicker, dlg->m_entryColourPicker->GetId(), colour);
        dlg->m_entryColourPicker->ProcessWindowEvent(ev);
    }
    void pickSingleColour(const wxColour& colour)
    {
        dlg->m_singleColourPicker->SetColour(colour);
        wxColourPickerEvent ev(dlg->m_singleColourPicker, dlg->m_singleColourPicker->GetId(), colour);
        dlg->m_singleColourPicker->ProcessWindowEvent(ev);
    }
    // Types into the value field of entry k (the field raises its event).
    void typeValue(int k, const wxString& text)
    {
        choose(dlg->m_entryChoice, k);
        dlg->m_valueText->SetValue(text);
    }
    std::vector<double> values() const
    {
        std::vector<double> out;
        for (const ColourStop& s : dlg->GetEntries())
            out.push_back(s.value);
        return out;
    }
    std::vector<std::string> previewTexts() const
    {
        std::vector<std::string> out;
        for (long i = 0; i < dlg->m_previewList->GetItemCount(); ++i)
            out.push_back(toUtf8(dlg->m_previewList->GetItemText(i)));
        return out;
    }
    std::vector<std::string> entryItems() const
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < dlg->m_entryChoice->GetCount(); ++i)
            out.push_back(toUtf8(dlg->m_entryChoice->GetString(i)));
        return out;
    }
    static wxColour pixel(const wxBitmap& bmp, int x, int y)
    {
        const wxImage img = bmp.ConvertToImage();
        return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
    }
    // Sets the entries through the spin control and the value field, then
    // "Create".
    void makeEntries(const std::vector<double>& wanted)
    {
        chooseMode(CColourRampDlg::MODE_GRADIENT);
        while (dlg->GetEntries().size() < wanted.size())
            spinTo(static_cast<int>(dlg->GetEntries().size()) + 1);
        for (size_t k = 0; k < wanted.size(); ++k)
            typeValue(static_cast<int>(k), wxString::FromCDouble(wanted[k]));
        click(dlg->m_createButt);
        ASSERT_EQ(values(), wanted);
    }

    wxFrame* frame = nullptr;
    CColourRampDlg* dlg = nullptr;
    CConfiguration config;
    CTriangleLayer layer;
    CGrid grid;
};
} // namespace

TEST_F(ColourRampDlgTest, StartsWithTwoEntriesAndThePresetNames)
{
    EXPECT_EQ(dlg->GetTitle(), wxS("Colour settings"));
    EXPECT_EQ(values(), (std::vector<double>{0.0, 100.0}));
    EXPECT_EQ(dlg->GetEntries()[0].colour, (RampColour{255, 255, 255}));
    EXPECT_EQ(dlg->GetEntries()[1].colour, (RampColour{0, 0, 0}));
    EXPECT_EQ(entryItems(), (std::vector<std::string>{"Colour 1", "Colour 2"}));
    ASSERT_EQ(dlg->m_presetChoice->GetCount(), 3u);
    EXPECT_EQ(dlg->m_presetChoice->GetString(0), wxS("Custom"));
    EXPECT_EQ(dlg->m_presetChoice->GetString(2), wxS("Three"));
    EXPECT_EQ(dlg->m_presetChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dlg->m_modeRadio->GetSelection(), CColourRampDlg::MODE_SINGLE);
    EXPECT_FALSE(dlg->m_colourCountSpin->IsEnabled());
    EXPECT_FALSE(dlg->m_createButt->IsEnabled());
    EXPECT_TRUE(dlg->m_singleColourPicker->IsEnabled());
    EXPECT_TRUE(dlg->m_applyButt->IsEnabled());
}

TEST_F(ColourRampDlgTest, PresetIsPlacedOverTheLayersElevationRange)
{
    layer.perVertexColour = true;
    layer.rampPresetId = 1;
    dlg->SetTarget(nullptr, nullptr, &layer);
    dlg->LoadTarget();
    EXPECT_EQ(dlg->m_modeRadio->GetSelection(), CColourRampDlg::MODE_GRADIENT);
    EXPECT_EQ(dlg->m_presetChoice->GetStringSelection(), wxS("Three"));
    EXPECT_EQ(values(), (std::vector<double>{200.0, 300.0, 400.0}));
    EXPECT_EQ(dlg->GetEntries()[1].colour, (RampColour{0, 255, 0}));
    EXPECT_EQ(dlg->m_colourCountSpin->GetValue(), 3);
    EXPECT_EQ(dlg->m_entryChoice->GetSelection(), 0);
    EXPECT_EQ(dlg->m_valueText->GetValue(), wxS("200.0000"));
    EXPECT_TRUE(dlg->m_valueText->IsEnabled());
    EXPECT_EQ(previewTexts(), (std::vector<std::string>{"200.0000", "", "300.0000", "", "400.0000"}));
    EXPECT_FALSE(dlg->IsChanged());
    EXPECT_FALSE(dlg->IsCreated());

    // Nothing changed: "Apply" applies nothing and "Ok" just closes.
    click(dlg->m_applyButt);
    EXPECT_FALSE(dlg->WasApplied());
    click(dlg->m_okButt);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dlg->WasApplied());

    // The layer's explosion offset shifts the range.
    layer.boundingBox.setVerticalOffset(50.0f);
    dlg->LoadTarget();
    EXPECT_EQ(values(), (std::vector<double>{250.0, 350.0, 450.0}));
}

TEST_F(ColourRampDlgTest, EntryChoiceSpinControlAndValueField)
{
    dlg->SetTarget(nullptr, nullptr, &layer);
    dlg->LoadTarget();
    chooseMode(CColourRampDlg::MODE_GRADIENT);
    EXPECT_TRUE(dlg->IsChanged());
    EXPECT_EQ(dlg->m_presetChoice->GetSelection(), 0);
    EXPECT_EQ(values(), (std::vector<double>{200.0, 400.0}));

    // Up from 2 to 3: a white entry between the two, the third shown.
    spinTo(3);
    ASSERT_EQ(dlg->GetEntries().size(), 3u);
    EXPECT_EQ(dlg->GetEntries()[1].colour, (RampColour{255, 255, 255}));
    EXPECT_EQ(dlg->GetEntries()[1].position, 1);
    EXPECT_EQ(dlg->GetEntries()[2].position, 2);
    EXPECT_EQ(entryItems(), (std::vector<std::string>{"Colour 1", "Colour 2", "Colour 3"}));
    EXPECT_EQ(dlg->m_entryChoice->GetSelection(), 2);
    EXPECT_EQ(dlg->m_valueText->GetValue(), wxS("400.0000"));
    EXPECT_EQ(dlg->m_presetChoice->GetSelection(), 0);

    // First and last entry: value field disabled; an inner one: enabled.
    for (const auto& [k, enabled] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}})
    {
        choose(dlg->m_entryChoice, k);
        EXPECT_EQ(dlg->m_valueText->IsEnabled(), enabled) << k;
    }

    // The number at the start of the text counts; text without one leaves
    // the value as it was.
    typeValue(1, wxS("250.5abc"));
    EXPECT_DOUBLE_EQ(dlg->GetEntries()[1].value, 250.5);
    typeValue(1, wxS("x"));
    EXPECT_DOUBLE_EQ(dlg->GetEntries()[1].value, 250.5);
    typeValue(1, wxS(""));
    EXPECT_DOUBLE_EQ(dlg->GetEntries()[1].value, 250.5);
    EXPECT_FALSE(dlg->IsCreated());

    // Down from 3 to 2 removes the entry before the last; at two entries a
    // decrease removes nothing.
    spinTo(2);
    EXPECT_EQ(values(), (std::vector<double>{200.0, 400.0}));
    dlg->m_colourCountSpin->SetValue(2);
    spinTo(1);
    EXPECT_EQ(dlg->GetEntries().size(), 2u);
    EXPECT_EQ(dlg->m_colourCountSpin->GetValue(), 2);
    EXPECT_EQ(entryItems().size(), 2u);
}

TEST_F(ColourRampDlgTest, PreviewStripsAndSwatch)
{
    dlg->SetTarget(nullptr, nullptr, &layer);
    dlg->LoadTarget();
    chooseMode(CColourRampDlg::MODE_GRADIENT);
    choose(dlg->m_entryChoice, 0);
    pickEntryColour(wxColour(0, 0, 0));
    choose(dlg->m_entryChoice, 1);
    pickEntryColour(wxColour(200, 100, 50));
    click(dlg->m_createButt);
    EXPECT_EQ(previewTexts(), (std::vector<std::string>{"200.0000", "", "400.0000"}));

    // The strip runs from A in row 0 towards B, row y being step y - 1 of 50.
    const wxBitmap strip = CColourRampDlg::MakeStrip(wxColour(0, 0, 0), wxColour(200, 100, 50));
    ASSERT_EQ(strip.GetWidth(), 16);
    ASSERT_EQ(strip.GetHeight(), 50);
    EXPECT_EQ(pixel(strip, 0, 0), wxColour(0, 0, 0));
    EXPECT_EQ(pixel(strip, 15, 1), wxColour(0, 0, 0));
    EXPECT_EQ(pixel(strip, 5, 2), wxColour(4, 2, 1));
    EXPECT_EQ(pixel(strip, 0, 49), wxColour(192, 96, 48));
    // Falling channels are cut toward zero too.
    EXPECT_EQ(pixel(CColourRampDlg::MakeStrip(wxColour(255, 0, 0), wxColour(0, 0, 0)), 0, 2), wxColour(249, 0, 0));

    // The swatch: 16 rows from the first entry's colour to the last's.
    const wxBitmap& swatch = dlg->GetSwatch();
    ASSERT_EQ(swatch.GetWidth(), 16);
    EXPECT_EQ(pixel(swatch, 8, 0), wxColour(0, 0, 0));
    EXPECT_EQ(pixel(swatch, 8, 15), wxColour(175, 87, 43));
}

TEST_F(ColourRampDlgTest, ChecksBeforeApplyingListEveryComplaint)
{
    dlg->SetTarget(&grid, nullptr, nullptr);
    struct Case
    {
        std::vector<double> entries;
        std::string message;
    };
    const std::vector<Case> cases = {
        // A span needing millions of colours is refused, not built.
        {{0, 5e6}, "The values of the colour ramp span too wide a range.\n"},
        {{0, 50, 50, 100},
         "Error in colour 2: Value must be smaller then the next one.\n"
         "Error in colour 3: Value must be higher then the previous one.\n"},
        {{0, -1, 10}, "Error in colour 2: Value must be higher then the previous one.\n"},
        {{0, 50, 40, 30},
         "Error in colour 2: Value must be smaller then the next one.\n"
         "Error in colour 3: Value must be higher then the previous one.\n"
         "Error in colour 3: Value must be smaller then the next one.\n"
         "Error in colour 4: Value must be higher then the previous one.\n"},
        // The first entry is never compared.
        {{5, 1, 10}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        ModalAnswerer answers;
        dlg->LoadTarget();
        dlg->SetValueRange(0.0, 100.0);
        while (dlg->GetEntries().size() > c.entries.size())
            spinTo(static_cast<int>(dlg->GetEntries().size()) - 1);
        makeEntries(c.entries);
        click(dlg->m_applyButt);
        if (c.message.empty())
        {
            EXPECT_TRUE(answers.seen().empty());
            EXPECT_TRUE(dlg->WasApplied());
            EXPECT_TRUE(grid.perVertexColour);
            EXPECT_EQ(grid.colourRamp.getStops().size(), c.entries.size());
            continue;
        }
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Error");
        EXPECT_EQ(answers.seen()[0].message, c.message);
        EXPECT_FALSE(dlg->WasApplied());
        EXPECT_TRUE(dlg->IsChanged());
    }

    // After an entry's colour changed, the ramp must be created again; "Ok"
    // stays open behind the message.
    ModalAnswerer answers;
    choose(dlg->m_entryChoice, 0);
    pickEntryColour(wxColour(1, 2, 3));
    dlg->SetReturnCode(0);
    click(dlg->m_okButt);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].message, "Colour ramp was not created.\n");
    EXPECT_EQ(dlg->GetReturnCode(), 0);
    // "Create" alone applies nothing more once nothing else changed.
    click(dlg->m_createButt);
    click(dlg->m_okButt);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_EQ(grid.colourRamp.getStops()[0].colour, (RampColour{1, 2, 3}));
    click(dlg->m_createButt);
    EXPECT_FALSE(dlg->ApplyRamp());
}

TEST_F(ColourRampDlgTest, ApplyingToGridsLayersAndMeshes)
{
    // A preset on the grid: ramp flag, ramp over 10..30 and the preset id.
    dlg->SetTarget(&grid, nullptr, nullptr);
    dlg->LoadTarget();
    chooseMode(CColourRampDlg::MODE_GRADIENT);
    choose(dlg->m_presetChoice, 2);
    EXPECT_EQ(values(), (std::vector<double>{10.0, 20.0, 30.0}));
    EXPECT_EQ(dlg->m_colourCountSpin->GetValue(), 3);
    ASSERT_TRUE(dlg->ApplyRamp());
    EXPECT_TRUE(grid.perVertexColour);
    EXPECT_EQ(grid.presetID, 1);
    ASSERT_EQ(grid.colourRamp.getStops().size(), 3u);
    EXPECT_EQ(grid.colourRamp.getTables().size(), 2u);
    EXPECT_EQ(pixel(dlg->GetSwatch(), 3, 0), wxColour(255, 0, 0));

    // A single colour on the grid: flag off, colour set, preset forgotten.
    chooseMode(CColourRampDlg::MODE_SINGLE);
    pickSingleColour(wxColour(10, 20, 30));
    ASSERT_TRUE(dlg->ApplyRamp());
    EXPECT_FALSE(grid.perVertexColour);
    EXPECT_EQ(grid.presetID, -1);
    EXPECT_EQ((std::vector<int>{grid.r, grid.g, grid.b}), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(pixel(dlg->GetSwatch(), 7, 7), wxColour(10, 20, 30));

    // A single colour on a mesh colours every layer and clears their presets.
    CTriangleMesh mesh;
    for (int i = 0; i < 2; ++i)
    {
        auto* l = new CTriangleLayer();
        fillLayer(*l, 0.0f, 50.0f);
        l->perVertexColour = true;
        l->rampPresetId = 0;
        mesh.addLayer(l);
    }
    mesh.updateBoundingBox();
    dlg->SetTarget(nullptr, &mesh, nullptr);
    dlg->LoadTarget();
    EXPECT_DOUBLE_EQ(dlg->GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(dlg->GetMaximum(), 50.0);
    EXPECT_FALSE(dlg->WasApplied());
    // The mesh opens on its layers' colouring: their preset.
    EXPECT_EQ(dlg->m_modeRadio->GetSelection(), CColourRampDlg::MODE_GRADIENT);
    EXPECT_EQ(dlg->m_presetChoice->GetSelection(), 1);
    chooseMode(CColourRampDlg::MODE_SINGLE);
    pickSingleColour(wxColour(0, 128, 0));
    ASSERT_TRUE(dlg->ApplyRamp());
    EXPECT_TRUE(dlg->WasApplied());
    for (const CTriangleLayer* l : mesh.layers)
    {
        EXPECT_FALSE(l->perVertexColour);
        EXPECT_EQ(l->rampPresetId, -1);
        EXPECT_EQ(l->colour[1], 128);
    }

    // A ramp of its own on the layer ("Custom" after editing an entry).
    dlg->SetTarget(nullptr, nullptr, &layer);
    dlg->LoadTarget();
    chooseMode(CColourRampDlg::MODE_GRADIENT);
    spinTo(2);
    choose(dlg->m_entryChoice, 1);
    pickEntryColour(wxColour(0, 0, 255));
    click(dlg->m_createButt);
    ASSERT_TRUE(dlg->ApplyRamp());
    EXPECT_TRUE(layer.perVertexColour);
    EXPECT_EQ(layer.rampPresetId, -1);
    ASSERT_EQ(layer.colourRamp.getStops().size(), 2u);
    EXPECT_DOUBLE_EQ(layer.colourRamp.getStops()[0].value, 200.0);
    EXPECT_DOUBLE_EQ(layer.colourRamp.getStops()[1].value, 400.0);
    EXPECT_EQ(layer.colourRamp.getStops()[1].colour, (RampColour{0, 0, 255}));
    // The layer had no ramp: its entries started white at the bottom, not
    // with the grid's preset shown before.
    EXPECT_EQ(layer.colourRamp.getStops()[0].colour, (RampColour{255, 255, 255}));
    EXPECT_EQ(pixel(dlg->GetSwatch(), 0, 15), wxColour(31, 31, 255));
    mesh.clear();
}

TEST_F(ColourRampDlgTest, LoadingCopesWithStrangeTargets)
{
    // A preset number past the end of the list: the object's own ramp.
    grid.perVertexColour = true;
    grid.presetID = 7;
    grid.colourRamp.setStops({stop(wxColour(1, 1, 1), 12.0), stop(wxColour(2, 2, 2), 18.0),
                              stop(wxColour(3, 3, 3), 28.0)});
    grid.colourRamp.createGradient();
    dlg->SetTarget(&grid, nullptr, nullptr);
    dlg->LoadTarget();
    EXPECT_EQ(values(), (std::vector<double>{12.0, 18.0, 28.0}));
    EXPECT_EQ(dlg->m_presetChoice->GetStringSelection(), wxS("Custom"));
    EXPECT_EQ(dlg->m_colourCountSpin->GetValue(), 3);

    // A ramp with no stops: two entries over the range; with one stop: its
    // colour over the whole range.
    grid.presetID = -1;
    grid.colourRamp = CColourRamp();
    dlg->LoadTarget();
    EXPECT_EQ(values(), (std::vector<double>{10.0, 30.0}));
    grid.colourRamp.setStops({stop(wxColour(9, 8, 7), 15.0)});
    dlg->LoadTarget();
    EXPECT_EQ(values(), (std::vector<double>{10.0, 30.0}));
    EXPECT_EQ(dlg->GetEntries()[1].colour, (RampColour{9, 8, 7}));
    EXPECT_EQ(entryItems().size(), 2u);

    // Its swatch falls back to the single colour when the ramp has no stop.
    grid.colourRamp = CColourRamp();
    grid.r = 40;
    grid.g = 50;
    grid.b = 60;
    dlg->CreateColourBitmap(&grid, nullptr);
    EXPECT_EQ(pixel(dlg->GetSwatch(), 8, 8), wxColour(40, 50, 60));

    // A preset without stops and "Custom" leave two entries.
    config.rampPresets.push_back(preset("Empty", {}));
    dlg->SetConfiguration(&config);
    chooseMode(CColourRampDlg::MODE_GRADIENT);
    choose(dlg->m_presetChoice, 3);
    EXPECT_EQ(dlg->GetEntries().size(), 2u);
    choose(dlg->m_presetChoice, 0);
    EXPECT_EQ(dlg->GetEntries().size(), 2u);
    dlg->ApplyPreset(99);
    dlg->ApplyPreset(-1);
    EXPECT_EQ(dlg->GetEntries().size(), 2u);
}
