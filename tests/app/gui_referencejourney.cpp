// A journey through the real main window, started with nothing built: a
// model near the origin (its reference rounds to 0, 0), a grid far away, two
// boreholes and a cross section, saved, then opened again from the start
// dialog of the next run and through File > Open. Everything a user reads
// in world coordinates is as it was before the save: R and H in the borehole
// pane, the section's points, a borehole CSV export and where the surface
// and the grid lie; a second save keeps the reference.
#include "JourneyFixture.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/listctrl.h>

#include "../exchange/ExportFixtures.h"
#include "../support/ModalAnswerer.h"
#include "app/CStartDlg.h"
#include "exchange/dialogs/CExportDlg.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CTriangleMesh.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CManPosEntryDlg.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;

namespace
{
using F = orvex_viewerFrame;

// A flat square 300 m wide at elevation 50 with its corner at R 100, H 100
// (the third column is the elevation: imported with "Flip y-z").
std::string nearOrigin()
{
    return "GOCAD TSurf 1\nHEADER {\nname:local\n}\nTFACE\nVRTX 1 100 100 50\nVRTX 2 400 100 50\n"
           "VRTX 3 100 400 50\nVRTX 4 400 400 50\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

// A 4 x 4 Esri grid 10 m apart whose south-west node lies at R 440750,
// H 3750150.
std::string farGrid()
{
    return "ncols 4\nnrows 4\nxllcenter 440750\nyllcenter 3750150\ncellsize 10\nNODATA_value -9999\n"
           "5 5 5 5\n5 5 5 5\n5 5 5 5\n5 5 5 5\n";
}

double number(const wxString& text)
{
    return std::strtod(toUtf8(text).c_str(), nullptr);
}

// What the user reads of the project in world coordinates.
struct Readings
{
    std::vector<double> boreholes;  // R, H of each borehole in the pane
    std::vector<double> points;     // R, H of each section point in the pane
    std::map<std::string, std::string> csv;
    std::vector<double> boxes;      // world bounds of the surface and the grid
};

// Two texts equal but for numbers that differ by up to 0.01.
void expectSameText(const std::string& a, const std::string& b, const std::string& what)
{
    auto fields = [](const std::string& text) {
        std::vector<std::string> out(1);
        for (const char c : text)
            if (c == ';' || c == '\n')
                out.emplace_back();
            else
                out.back() += c;
        return out;
    };
    const std::vector<std::string> x = fields(a), y = fields(b);
    ASSERT_EQ(x.size(), y.size()) << what << "\n" << a << "\n" << b;
    for (size_t i = 0; i < x.size(); ++i)
    {
        char* endX = nullptr;
        char* endY = nullptr;
        const double vx = std::strtod(x[i].c_str(), &endX), vy = std::strtod(y[i].c_str(), &endY);
        if (!x[i].empty() && *endX == '\0' && !y[i].empty() && *endY == '\0')
            EXPECT_NEAR(vx, vy, 0.01) << what << " field " << i;
        else
            EXPECT_EQ(x[i], y[i]) << what << " field " << i;
    }
}

class ReferenceJourney : public JourneyTest
{
protected:
    CProject& project() { return frame->Project(); }

    // The tree's "Show" on the i-th item under an object branch.
    void show(const wxTreeItemId& branch, size_t i, long showId)
    {
        const std::vector<wxTreeItemId> items = children(branch);
        ASSERT_LT(i, items.size());
        tree->Unselect();
        tree->SelectItem(items[i]);
        pumpPending();
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(showId));
        panel->ProcessWindowEvent(ev);
        pumpPending();
    }

    // "Enter coordinates" in the section pane, answered with R and H.
    void typePoint(CCreateCrossSectionPanel* pane, const char* r, const char* h)
    {
        ModalAnswerer answers;
        answers.setHandler([&](wxDialog* dialog) {
            auto* entry = dynamic_cast<CManPosEntryDlg*>(dialog);
            if (!entry)
                return int(wxID_NONE);
            entry->m_rText->ChangeValue(toWx(r));
            entry->m_hText->ChangeValue(toWx(h));
            return 1;
        });
        press(pane, CCreateCrossSectionPanel::ID_BITMAPBUTTON5);
    }
    // The pane's borehole button, the borehole chosen by its position.
    void boreholePoint(CCreateCrossSectionPanel* pane, int index)
    {
        ModalAnswerer answers;
        answers.setHandler([&](wxDialog* dialog) {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
            if (!choice)
                return int(wxID_NONE);
            choice->SetSelection(index);
            return int(wxID_OK);
        });
        press(pane, CCreateCrossSectionPanel::ID_BITMAPBUTTON1);
    }

    // File > Export > Borehole(s): every borehole listed, CSV ticked,
    // Export; the files written, by name.
    std::map<std::string, std::string> exportBoreholes(const fs::path& folder)
    {
        ModalAnswerer answers(wxID_OK);
        answers.setHandler([&](wxDialog* dialog) {
            auto* d = dynamic_cast<CExportDlg*>(dialog);
            if (!d)
                return int(wxID_NONE);
            press(d, CExportDlg::ID_BUTTON3);  // >>
            d->m_folderText->SetValue(toWx(folder.string()));
            d->m_csvCheck->SetValue(true);
            press(d, CExportDlg::ID_BUTTON1);  // Export
            return -1;
        });
        command(F::ID_EXPORTBOREHOLESITEM);
        EXPECT_EQ(answers.seen().size(), 2u);
        if (answers.seen().size() == 2u)
        {
            EXPECT_EQ(answers.seen()[1].message, "Export finished.");
        }
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            files[e.path().filename().string()] = readFile(toWx(e.path().string()));
        return files;
    }

    Readings read(const std::string& exportFolder)
    {
        Readings r;
        auto* boreholePane = find<CCreateBoreholePanel>();
        for (size_t i = 0; i < 2; ++i)
        {
            show(panel->GetBoreholesItem(), i, CObjectPanel::ID_BHSHOW);
            EXPECT_NE(boreholePane = find<CCreateBoreholePanel>(), nullptr);
            if (!boreholePane)
                return r;
            r.boreholes.push_back(number(boreholePane->m_rText->GetValue()));
            r.boreholes.push_back(number(boreholePane->m_hText->GetValue()));
        }
        show(panel->GetCrossSectionsItem(), 0, CObjectPanel::ID_CSSHOW);
        auto* sectionPane = find<CCreateCrossSectionPanel>();
        EXPECT_NE(sectionPane, nullptr);
        if (!sectionPane)
            return r;
        for (long row = 0; row < sectionPane->m_pointList->GetItemCount(); ++row)
        {
            r.points.push_back(number(sectionPane->m_pointList->GetItemText(row, 1)));
            r.points.push_back(number(sectionPane->m_pointList->GetItemText(row, 2)));
        }
        r.csv = exportBoreholes(export_fixtures::freshFolder(exportFolder));
        const CWorldFrame world = project().world();
        auto addBox = [&](const CBoundingBox& box) {
            r.boxes.push_back(world.eastingOfX(box.minimum.x));
            r.boxes.push_back(world.eastingOfX(box.maximum.x));
            r.boxes.push_back(world.northingOfZ(box.maximum.z));
            r.boxes.push_back(world.northingOfZ(box.minimum.z));
        };
        EXPECT_EQ(project().objects.meshes.size(), 1u);
        EXPECT_EQ(project().objects.grids.size(), 1u);
        if (!project().objects.meshes.empty())
            addBox(project().objects.meshes[0]->boundingBox);
        if (!project().objects.grids.empty())
            addBox(project().objects.grids[0]->box);
        return r;
    }

    static void expectSame(const Readings& now, const Readings& saved, const std::string& when)
    {
        SCOPED_TRACE(when);
        auto same = [](const std::vector<double>& a, const std::vector<double>& b, const char* what) {
            ASSERT_EQ(a.size(), b.size()) << what;
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(a[i], b[i], 0.01) << what << " " << i;
        };
        same(now.boreholes, saved.boreholes, "borehole pane R, H");
        same(now.points, saved.points, "section points R, H");
        same(now.boxes, saved.boxes, "surface and grid in world coordinates");
        ASSERT_EQ(now.csv.size(), saved.csv.size());
        for (const auto& [name, text] : saved.csv)
            expectSameText(now.csv.count(name) ? now.csv.at(name) : std::string(), text, name);
    }

    static std::string revPosition(const std::string& doc)
    {
        const size_t at = doc.find("<revPosition");
        return at == std::string::npos ? std::string() : doc.substr(at, doc.find("/>", at) + 2 - at);
    }
};
} // namespace

TEST_F(ReferenceJourney, ObjectsOpenWhereTheyWereSavedBesideAFarGrid)
{
    const wxString surface = writeSurface("local.ts", nearOrigin());
    const wxString grid = writeSurface("far.asc", farGrid());
    ASSERT_EQ(importFile(surface), 0);
    ASSERT_EQ(importFile(grid), 0);
    EXPECT_EQ(project().referenceR, 0.0);
    EXPECT_EQ(project().referenceH, 0.0);

    ASSERT_NE(drill("B1", "150", "160", "30"), nullptr);
    ASSERT_NE(drill("B2", "350", "330", "30"), nullptr);
    command(F::ID_CREATECROSSSECTIONITEM);
    auto* sectionPane = find<CCreateCrossSectionPanel>();
    ASSERT_NE(sectionPane, nullptr);
    typePoint(sectionPane, "120", "250");
    boreholePoint(sectionPane, 0);
    boreholePoint(sectionPane, 1);
    sectionPane->m_nameText->SetValue(wxS("S1"));
    press(sectionPane, CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(project().objects.crossSections.size(), 1u);
    ASSERT_FALSE(project().objects.crossSections[0]->units.empty());

    const Readings saved = read("reference csv saved");
    ASSERT_EQ(saved.boreholes, (std::vector<double>{150.0, 160.0, 350.0, 330.0}));
    ASSERT_EQ(saved.points, (std::vector<double>{120.0, 250.0, 150.0, 160.0, 350.0, 330.0}));
    ASSERT_EQ(saved.csv.size(), 2u);
    const wxString path = dir.path() + wxS("site.orvw");
    EXPECT_EQ(saveAs(path), wxS("site - Orvex"));
    const std::string stored = revPosition(readFile(path));
    EXPECT_EQ(stored, "<revPosition r=\"0.000000\" h=\"0.000000\"/>");

    // The next run shows the start dialog; its entry opens the project.
    frame->Configuration()->showSplash = true;
    restart();
    CStartDlg* start = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (start = drive(frame).startDlg()) && start->IsShown(); }, 3000));
    ASSERT_GE(start->m_projHistorySizer->GetItemCount(), 1u);
    auto* entry = dynamic_cast<CStartFilePanel*>(start->m_projHistorySizer->GetItem(size_t(0))->GetWindow());
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->m_link->GetToolTipText(), path);
    wxHyperlinkEvent click(entry->m_link, CStartFilePanel::ID_HYPERLINKCTRL1, wxS(""));
    entry->m_link->GetEventHandler()->ProcessEvent(click);
    pumpPending();
    ASSERT_EQ(frame->GetTitle(), wxS("site - Orvex"));
    expectSame(read("reference csv start dialog"), saved, "opened from the start dialog");

    // File > Open of the same project.
    openThroughMenu(path);
    ASSERT_EQ(frame->GetTitle(), wxS("site - Orvex"));
    expectSame(read("reference csv open"), saved, "opened through File > Open");

    // A second save writes the same reference.
    const wxString again = dir.path() + wxS("again.orvw");
    EXPECT_EQ(saveAs(again), wxS("again - Orvex"));
    EXPECT_EQ(revPosition(readFile(again)), stored);
}
