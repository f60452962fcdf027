// Opening a project with many boreholes and sections in the main window,
// against opening the same project's surface alone, and creating one more
// borehole through its pane at that size.
//
// The benchmark starts the real main window in a private program folder,
// imports the generated 1M-triangle TSurf surface (see BenchSurface.h) and
// saves it as the first project; then it creates B boreholes through the
// create-borehole pane and S sections through the create-section pane and
// saves that as the second project. A copy of it (project file and data
// folder) whose project file keeps no size and hash of the companion files,
// as an earlier version wrote it, is the third. The three are opened in turn
// (interleaved, R rounds), each open timed up to one drawn frame of the 3D
// view, and the median times and their ratios printed: the second against
// the surface alone, and against the third (what checking every companion
// file against its record costs). Creating a borehole through the pane
// is timed the same way (button press to one drawn frame).
//
// Run it under its own X server:
//   scripts/run-under-xvfb.sh build/bin/bench_project_open [options]
// Options: --size=708 (vertices per side), --boreholes=200 (any number: they
// stand on a square grid over the surface), --sections=50,
// --rounds=3, --tiny (a 30 x 30 surface, 3 boreholes, 2 sections, one
// round: a quick check that the benchmark still runs).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/filename.h>

#include "BenchCanvas.h"
#include "BenchProcess.h"
#include "BenchProgramDir.h"
#include "BenchSurface.h"
#include "app/CStartDlg.h"
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "model/CBorehole.h"
#include "model/CObjects.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "model/WxUtf8.h"

namespace
{
// One drawn frame of the 3D view, finished.
void drawOnce(orvex_viewerFrame* frame)
{
    frame->Canvas()->render();
    glFinish();
}

double timeOpen(orvex_viewerFrame* frame, const std::string& path)
{
    frame->Project().modified = false;
    const double t0 = bench_canvas::seconds();
    frame->OpenProject(toWx(path));
    drawOnce(frame);
    return bench_canvas::seconds() - t0;
}

void pressCreateBorehole(orvex_viewerFrame* frame, double r, double h, int index)
{
    // The edit panes are built on first use, as the menu command builds them.
    CCreateBoreholePanel* pane = frame->CreateBoreholePanel();
    pane->SetCreateMode();
    pane->m_nameText->ChangeValue(wxString::Format(wxS("bh%04d"), index));
    pane->m_rText->ChangeValue(wxString::Format(wxS("%.3f"), r));
    pane->m_hText->ChangeValue(wxString::Format(wxS("%.3f"), h));
    pane->m_dipDirText->ChangeValue(wxS("0.0"));
    pane->m_dipAngleText->ChangeValue(wxS("90.0"));
    pane->m_depthText->ChangeValue(wxS("300"));
    wxCommandEvent ev(wxEVT_BUTTON, CCreateBoreholePanel::ID_BUTTON1);
    ev.SetEventObject(pane->m_okButt);
    pane->m_okButt->GetEventHandler()->ProcessEvent(ev);
}

void createSection(orvex_viewerFrame* frame, const glm::vec3& a, const glm::vec3& b, int index)
{
    CCreateCrossSectionPanel* pane = frame->CreateCrossSectionPanel();
    pane->SetMode(false);
    pane->m_nameText->SetValue(wxString::Format(wxS("cs%03d"), index));
    pane->AddPoint(a, -1, false);
    pane->AddPoint(b, -1, false);
    wxCommandEvent ev(wxEVT_BUTTON, CCreateCrossSectionPanel::ID_BUTTON1);
    pane->ProcessWindowEvent(ev);
}

// A copy of the project at path, with its data folder, at copyPath, its
// project file without the companion files' records ("fileSize" and
// "fileHash").
bool copyWithoutRecords(const std::string& path, const std::string& copyPath)
{
    namespace fs = std::filesystem;
    const auto folderOf = [](const std::string& p) { return p.substr(0, p.rfind('.')); };
    std::error_code error;
    fs::copy(folderOf(path), folderOf(copyPath), fs::copy_options::recursive, error);
    if (error)
    {
        std::fprintf(stderr, "Cannot copy %s: %s\n", folderOf(path).c_str(), error.message().c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The copy stores its own name, as a save under that name would: a
    // stored name of another project makes the open look in that
    // project's folder too.
    const auto nameOf = [&folderOf](const std::string& p) { return folderOf(p).substr(folderOf(p).rfind('/') + 1); };
    const std::string storedName = "<project name=\"" + nameOf(path) + "\"";
    const size_t named = doc.find(storedName);
    if (named != std::string::npos)
        doc.replace(named, storedName.size(), "<project name=\"" + nameOf(copyPath) + "\"");
    size_t removed = 0;
    for (const char* attribute : {" fileSize=\"", " fileHash=\""})
        for (size_t at; (at = doc.find(attribute)) != std::string::npos; ++removed)
            doc.erase(at, doc.find('"', at + std::strlen(attribute)) + 1 - at);
    std::ofstream out(copyPath, std::ios::binary);
    out << doc;
    out.close();
    if (!out || removed == 0 || named == std::string::npos)
    {
        std::fprintf(stderr, "Cannot write %s without records\n", copyPath.c_str());
        return false;
    }
    return true;
}

bool save(orvex_viewerFrame* frame, const std::string& path)
{
    wxString reason;
    if (frame->Project().save(toWx(path), &reason))
        return true;
    std::fprintf(stderr, "Cannot save %s: %s\n", path.c_str(), toUtf8(reason).c_str());
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    int size = 708, boreholes = 200, sections = 50, rounds = 3;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0)
            size = std::max(3, std::atoi(a.c_str() + 7));
        else if (a.rfind("--boreholes=", 0) == 0)
            boreholes = std::max(1, std::atoi(a.c_str() + 12));
        else if (a.rfind("--sections=", 0) == 0)
            sections = std::max(0, std::atoi(a.c_str() + 11));
        else if (a.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(a.c_str() + 9));
        else if (a == "--tiny")
        {
            size = 30;
            boreholes = 3;
            sections = 2;
            rounds = 1;
        }
    }
    int wxArgc = 1;
    if (!bench_canvas::startApp(wxArgc, argv))
        return 1;
    const std::string surface = bench_surface::defaultFile(size);
    // The links point at the built program's folder by its full path: a
    // relative argv[0] would leave them dangling inside the new folder.
    const std::string dir = bench_program::makeProgramDir(bench_process::selfPath(), "/tmp/orvex_bench_open_XXXXXX");
    if (dir.empty() || !bench_surface::ensure(surface, size))
        return 1;
    orvex_viewerFrame* frame = nullptr;
    if (!orvex_viewerApp::StartUp(toWx(dir), &frame) || !frame)
        return 1;
    // The start dialog comes with the first events.
    pumpPending();
    if (frame->StartDialog())
        frame->StartDialog()->Hide();

    // The surface alone.
    if (frame->ImportFile(toWx(surface), true, true) < 0)
        return 1;
    const std::string surfaceProject = dir + "surface.orvw";
    if (!save(frame, surfaceProject))
        return 1;

    // Boreholes on a square grid over the surface, as many rows as columns,
    // so that any number of them stands on it; created through the pane.
    // The last ten, each up to a drawn frame, are the creation timing at
    // full size (the others are not drawn one by one).
    // A margin inside the surface's edges (200 m, less on a small one).
    const double side = 12.5 * (size - 1), margin = std::min(200.0, side / 10.0);
    const double r0 = 512345.678 + margin, h0 = 5612345.432 + margin;
    const double extent = side - 2.0 * margin;
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boreholes)))));
    const double step = extent / perRow;
    std::vector<double> createTimes;
    const double createStart = bench_canvas::seconds();
    for (int i = 0; i < boreholes; ++i)
    {
        const bool timed = i >= boreholes - 10;
        const double t0 = bench_canvas::seconds();
        pressCreateBorehole(frame, r0 + step * (i % perRow), h0 + step * (i / perRow), i);
        if (timed)
        {
            drawOnce(frame);
            createTimes.push_back(bench_canvas::seconds() - t0);
        }
    }
    const double createAll = bench_canvas::seconds() - createStart;
    if (frame->Project().objects.getBoreholeCount() != boreholes)
    {
        std::fprintf(stderr, "%d of %d boreholes were created\n", frame->Project().objects.getBoreholeCount(),
                     boreholes);
        return 1;
    }
    // Sections: west-east lines spread from south to north.
    const double refR = frame->Project().referenceR, refH = frame->Project().referenceH;
    for (int i = 0; i < sections; ++i)
    {
        const double h = h0 + extent * (i + 0.5) / sections;
        const glm::vec3 a(static_cast<float>(r0 - refR), 0.0f, static_cast<float>(refH - h));
        const glm::vec3 b(static_cast<float>(r0 + extent - refR), 0.0f, static_cast<float>(refH - h));
        createSection(frame, a, b, i);
    }
    if (frame->Project().objects.getCrossSectionCount() != sections)
    {
        std::fprintf(stderr, "%d of %d sections were created\n", frame->Project().objects.getCrossSectionCount(),
                     sections);
        return 1;
    }
    const std::string fullProject = dir + "full.orvw";
    if (!save(frame, fullProject))
        return 1;
    const std::string bareProject = dir + "bare.orvw";
    if (!copyWithoutRecords(fullProject, bareProject))
        return 1;
    pumpPending();

    std::printf("load average before: %s\n", bench_process::loadAverage().c_str());
    std::vector<double> surfaceTimes, fullTimes, bareTimes;
    for (int r = 0; r < rounds; ++r)
    {
        // The two with boreholes in turns of either order, each after the
        // surface alone: an open first empties the project it replaces,
        // which takes longer the more objects it holds.
        for (int k = 0; k < 2; ++k)
        {
            surfaceTimes.push_back(timeOpen(frame, surfaceProject));
            pumpPending();
            const bool full = (k == 0) == (r % 2 == 0);
            (full ? fullTimes : bareTimes).push_back(timeOpen(frame, full ? fullProject : bareProject));
            pumpPending();
        }
    }
    std::printf("load average after:  %s\n", bench_process::loadAverage().c_str());
    const double surfaceS = bench_canvas::median(surfaceTimes), fullS = bench_canvas::median(fullTimes),
                 bareS = bench_canvas::median(bareTimes);
    std::printf("surface of %d x %d vertices (%d triangles)\n", size, size, 2 * (size - 1) * (size - 1));
    std::printf("open surface alone                 %8.2f s\n", surfaceS);
    std::printf("open with %4d boreholes, %2d sections %8.2f s   ratio %.2f\n", boreholes, sections, fullS,
                surfaceS > 0.0 ? fullS / surfaceS : 0.0);
    // The two of a round were opened within seconds of each other: the
    // median of their ratios is the figure least moved by a load that
    // changes during the run.
    std::vector<double> roundRatios;
    for (size_t r = 0; r < fullTimes.size() && r < bareTimes.size(); ++r)
        roundRatios.push_back(bareTimes[r] > 0.0 ? fullTimes[r] / bareTimes[r] : 0.0);
    std::printf("the same without the files' records %8.2f s   with records / without %.2f (median of the "
                "rounds' ratios %.2f)\n",
                bareS, bareS > 0.0 ? fullS / bareS : 0.0, bench_canvas::median(roundRatios));
    std::printf("create one borehole in the pane    %8.3f s   (median of the last %zu)\n",
                bench_canvas::median(createTimes), createTimes.size());
    std::printf("create all %d boreholes             %8.2f s\n", boreholes, createAll);
    frame->Project().modified = false;
    frame->Destroy();
    bench_canvas::stopApp();
    wxFileName::Rmdir(toWx(dir), wxPATH_RMDIR_RECURSIVE);
    return 0;
}
