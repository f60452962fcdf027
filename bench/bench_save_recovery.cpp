// Saving and recovering projects of many boreholes: a save that renames every
// borehole, one that deletes half of them, and the recovery of a save of
// every borehole that was interrupted after all its companion files were
// moved (the next open undoes every move). Each is compared, as a ratio, with
// a plain save of the same project with every borehole changed, in the same
// run, so that the figures say how far from linear the work is. The same run
// is made on the local disk and on an exFAT image mounted through FUSE (a
// USB stick: no hard links, no renameat2 flags), printed side by side; the
// exFAT column says why it is missing when no image can be mounted (not
// root, no /dev/fuse or loop device). Beside them a plain copy of the
// project as the plain save left it (cp -r of the project file and its data
// folder to a new folder of the same file system) tells what the disk
// itself allows, and the plain save is given as a ratio to it.
//
//   build/bin/bench_save_recovery [--boreholes=8000] [--tiny]
// --tiny runs 200 boreholes once, for a quick check that it works.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>
#include <wx/init.h>
#include <wx/string.h>

#include "BenchProcess.h"
#include "model/CBorehole.h"
#include "model/CProject.h"
#include "projectfile/SaveJournal.h"
#include "tests/projectfile/FileProject.h"
#include "tests/support/FuseMount.h"
#include "model/WxUtf8.h"

namespace
{
double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void addBorehole(CProject& p, const std::string& name, float x)
{
    auto* b = new CBorehole();
    b->name = name;
    CBHUnit unit;
    unit.topPoint = glm::vec3(x, 10.0f, 0.0f);
    for (int k = 0; k < 6; ++k)
        unit.quad[k] = glm::vec3(x + k, 10.0f - k, 0.0f);
    unit.points = {glm::vec3(x, 10.0f, 1.0f), glm::vec3(x, 0.0f, 1.0f)};
    b->addUnit(unit);
    p.objects.addBorehole(b);
}

// A run that cannot be measured; thrown, so that a mounted stick is
// unmounted on the way out.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

bool save(CProject& p, const std::string& path)
{
    wxString reason;
    if (p.save(toWx(path), &reason))
        return true;
    throw Failure("save failed: " + toUtf8(reason));
}

struct Figures
{
    double first = 0, plain = 0, copy = 0, renamed = 0, deleted = 0, recovery = 0;
};

// The run on a project of count boreholes in the folder dir.
Figures run(const std::string& dir, int count)
{
    Figures f;
    const std::string path = dir + "/site.orvw";
    FileProject p;
    for (int k = 0; k < count; ++k)
        addBorehole(p, "B" + std::to_string(k), static_cast<float>(k));
    f.first = seconds([&] { save(p, path); });
    // The peer: every borehole changed and written again.
    f.plain = seconds([&] {
        for (CBorehole* b : p.objects.boreholes)
            b->modified = true;
        save(p, path);
    });
    // What the disk allows: the same files copied by cp.
    const std::string copy = dir + "_copy";
    std::filesystem::create_directories(copy);
    f.copy = seconds([&] {
        if (test_fuse::runProgram({"cp", "-r", path, dir + "/site", copy}) != 0)
            throw Failure("cp -r into " + copy + " failed");
    });
    std::filesystem::remove_all(copy);
    f.renamed = seconds([&] {
        for (CBorehole* b : p.objects.boreholes)
            b->name += " renamed";
        save(p, path);
    });
    // A save of every borehole that the disk stops just as the project file
    // is to go into place, and its undo too: the journal of its moves stays.
    // Its project file differs from the one in place (a folder without
    // inode numbers tells them by their bytes alone).
    for (CBorehole* b : p.objects.boreholes)
        b->modified = true;
    p.referenceR += 10000.0;
    int moves = 0;
    SaveJournal::setStepHook([&](const char* kind) {
        if (std::string(kind) == "rename")
            ++moves;
        return moves <= static_cast<int>(p.objects.boreholes.size());
    });
    wxString reason;
    p.save(wxString(), &reason);
    SaveJournal::setStepHook(nullptr);
    SaveJournal::Outcome outcome;
    f.recovery = seconds([&] { outcome = SaveJournal::recover(path, false); });
    if (outcome.kind != SaveJournal::Outcome::Kind::Undone)
        throw Failure("the recovery in " + dir + " did not undo the save: " + outcome.message);
    f.deleted = seconds([&] {
        std::vector<CBorehole*> half(p.objects.boreholes.begin(), p.objects.boreholes.begin() + count / 2);
        for (CBorehole* b : half)
            p.deleteBorehole(b);
        save(p, path);
    });
    return f;
}
} // namespace

int measure(int argc, char** argv);

int main(int argc, char** argv)
{
    try
    {
        return measure(argc, argv);
    }
    catch (const Failure& failure)
    {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}

int measure(int argc, char** argv)
{
    int count = 8000;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--tiny")
            count = 200;
        else if (a.rfind("--boreholes=", 0) == 0)
            count = std::max(2, std::atoi(a.c_str() + 12));
    }
    wxInitializer init;
    std::setlocale(LC_NUMERIC, "C");
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("orvex_bench_save_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    const Figures local = run(dir, count);
    std::filesystem::remove_all(dir);

    // The same on an exFAT stick: an image large enough for four files of
    // each borehole (three of a save, one of the copy) at a cluster each.
    std::string whyNot;
    const int megabytes = std::max(64, count * 4 * 32 / 1024 + 64);
    const auto stick = test_fuse::FuseMount::make(test_fuse::Kind::ExFat, whyNot, megabytes);
    Figures exfat;
    if (stick)
    {
        std::filesystem::create_directories(stick->path("project"));
        exfat = run(stick->path("project"), count);
    }

    std::printf("boreholes: %d (the recovery undoes as many moves)\n", count);
    std::printf("%-40s %24s   %s\n", "", "local disk", stick ? "exFAT through FUSE" : "exFAT through FUSE: not run");
    // kind 0: a time alone, 1: the peer, 2: a time and its ratio to the
    // peer, 3: the peer's ratio to the copy.
    const auto row = [&](const char* what, double Figures::*field, int kind) {
        const auto cell = [&](const Figures& f) {
            char text[64];
            if (kind < 2)
                std::snprintf(text, sizeof text, "%8.3f s  %-12s", f.*field, kind ? "(the peer)" : "");
            else if (kind == 2)
                std::snprintf(text, sizeof text, "%8.3f s  %6.2f x peer", f.*field, f.*field / f.plain);
            else
                std::snprintf(text, sizeof text, "%8.3f s  %6.2f x copy", f.*field, f.*field / f.copy);
            return std::string(text);
        };
        std::printf("%-40s %24s   %s\n", what, cell(local).c_str(), stick ? cell(exfat).c_str() : "");
    };
    row("first save", &Figures::first, 0);
    row("save, every borehole changed", &Figures::plain, 1);
    row("plain copy of the project (cp -r)", &Figures::copy, 0);
    row("save, every borehole changed, to copy", &Figures::plain, 3);
    row("save, every borehole renamed", &Figures::renamed, 2);
    row("save, half of the boreholes deleted", &Figures::deleted, 2);
    row("recovery of the interrupted save", &Figures::recovery, 2);
    if (!stick)
        std::printf("exFAT not run: %s\n", whyNot.c_str());
    std::printf("load average: %s\n", bench_process::loadAverage().c_str());
    return 0;
}
