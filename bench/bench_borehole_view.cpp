// Frames of the borehole viewer for a borehole of 500 km against one of
// 100 m, in the real main window.
//
// The benchmark starts the main window in a private program folder, imports
// a flat surface, creates both boreholes through the project and shows each
// in turn in the borehole viewer; it then draws F frames of each (as mouse
// moves over the viewer do, every one laying the scale out again),
// interleaved over R rounds, and prints the median frame times and their
// ratio. Before the scale was laid out for the view only, the deep borehole
// drew one tick every 5 m of its length.
//
// Run it under its own X server:
//   scripts/run-under-xvfb.sh build/bin/bench_borehole_view [options]
// Options: --frames=20, --rounds=5, --depth=500000, --tiny (one frame, one
// round: a quick check that the benchmark still runs).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/filename.h>

#include "BenchCanvas.h"
#include "BenchProcess.h"
#include "BenchProgramDir.h"
#include "app/CStartDlg.h"
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "model/CBorehole.h"
#include "model/CProject.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "model/WxUtf8.h"

namespace
{
// Median seconds of one finished frame of the viewer showing the borehole.
double frameTime(orvex_viewerFrame* frame, CBorehole* borehole, int frames)
{
    CBoreholeViewWindow* viewer = frame->BoreholeView();
    viewer->ShowBorehole(borehole);
    pumpPending();
    CBoreholeOpenGLWindow* view = viewer->GetCanvas();
    std::vector<double> times;
    for (int i = 0; i < frames; ++i)
    {
        const double t0 = bench_canvas::seconds();
        view->render();
        glFinish();
        times.push_back(bench_canvas::seconds() - t0);
    }
    return bench_canvas::median(times);
}
} // namespace

int main(int argc, char** argv)
{
    int frames = 20, rounds = 5;
    double depth = 500000.0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--frames=", 0) == 0)
            frames = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--depth=", 0) == 0)
            depth = std::atof(a.c_str() + 8);
        else if (a == "--tiny")
            frames = rounds = 1;
    }
    int wxArgc = 1;
    if (!bench_canvas::startApp(wxArgc, argv))
        return 1;
    const std::string dir =
        bench_program::makeProgramDir(bench_process::selfPath(), "/tmp/orvex_bench_borehole_XXXXXX");
    if (dir.empty())
        return 1;
    const std::string surface = dir + "plain.ts";
    std::ofstream(surface) << "GOCAD TSurf 1\nHEADER {\nname:plain\n}\nTFACE\n"
                              "VRTX 1 0 0 0\nVRTX 2 1000 0 0\nVRTX 3 0 1000 0\nVRTX 4 1000 1000 0\n"
                              "TRGL 1 2 3\nTRGL 2 4 3\nEND\n";
    orvex_viewerFrame* frame = nullptr;
    if (!orvex_viewerApp::StartUp(toWx(dir), &frame) || !frame)
        return 1;
    // The start dialog comes with the first events.
    pumpPending();
    if (frame->StartDialog())
        frame->StartDialog()->Hide();
    if (frame->ImportFile(toWx(surface), true, false) < 0)
        return 1;
    frame->ShowBoreholeView(true);
    pumpPending();
    auto drill = [&](const char* name, double d) {
        CProject::BoreholeSpec spec;
        spec.name = name;
        spec.position = frame->Project().world().toScene(500.0, 500.0, 100.0);
        spec.depth = d;
        return frame->Project().createBorehole(spec);
    };
    CBorehole* shallow = drill("shallow", 100.0);
    CBorehole* deep = drill("deep", depth);
    if (!shallow || !deep)
    {
        std::fprintf(stderr, "the boreholes were not drilled\n");
        return 1;
    }
    std::printf("load average before: %s\n", bench_process::loadAverage().c_str());
    std::vector<double> shallowTimes, deepTimes;
    for (int r = 0; r < rounds; ++r)
    {
        shallowTimes.push_back(frameTime(frame, shallow, frames));
        deepTimes.push_back(frameTime(frame, deep, frames));
    }
    std::printf("load average after:  %s\n", bench_process::loadAverage().c_str());
    const double s = bench_canvas::median(shallowTimes), d = bench_canvas::median(deepTimes);
    std::printf("borehole viewer frame, 100 m borehole   %8.4f s\n", s);
    std::printf("borehole viewer frame, %.0f m borehole %8.4f s   ratio %.2f\n", depth, d, s > 0.0 ? d / s : 0.0);
    std::printf("scale ticks of the deep borehole: %zu\n",
                (deep->scaleBar.baseTicks.size() + deep->scaleBar.labelTicks.size()) / 2);
    frame->Project().modified = false;
    frame->Destroy();
    bench_canvas::stopApp();
    wxFileName::Rmdir(toWx(dir), wxPATH_RMDIR_RECURSIVE);
    return 0;
}
