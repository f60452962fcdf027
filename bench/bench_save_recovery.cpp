// Saving and recovering projects of many boreholes: a save that renames every
// borehole, one that deletes half of them, and the recovery of a save of
// every borehole that was interrupted after all its companion files were
// moved (the next open undoes every move). Each is compared, as a ratio, with
// a plain save of the same project with every borehole changed, in the same
// run, so that the figures say how far from linear the work is.
//
//   build/bin/bench_save_recovery [--boreholes=8000] [--tiny]
// --tiny runs 200 boreholes once, for a quick check that it works.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <wx/init.h>
#include <wx/string.h>

#include "BenchProcess.h"
#include "model/CBorehole.h"
#include "model/CProject.h"
#include "projectfile/SaveJournal.h"
#include "tests/projectfile/FileProject.h"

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

bool save(CProject& p, const std::string& path)
{
    wxString reason;
    if (p.save(wxString::FromUTF8(path), &reason))
        return true;
    std::fprintf(stderr, "save failed: %s\n", reason.utf8_string().c_str());
    std::exit(1);
}
} // namespace

int main(int argc, char** argv)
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
    const std::string path = dir + "/site.orvw";

    FileProject p;
    for (int k = 0; k < count; ++k)
        addBorehole(p, "B" + std::to_string(k), static_cast<float>(k));
    const double first = seconds([&] { save(p, path); });
    // The peer: every borehole changed and written again.
    const double plain = seconds([&] {
        for (CBorehole* b : p.objects.boreholes)
            b->modified = true;
        save(p, path);
    });
    const double renamed = seconds([&] {
        for (CBorehole* b : p.objects.boreholes)
            b->name += " renamed";
        save(p, path);
    });
    // A save of every borehole that the disk stops just as the project file
    // is to go into place, and its undo too: the journal of its moves stays.
    for (CBorehole* b : p.objects.boreholes)
        b->modified = true;
    int moves = 0;
    SaveJournal::setStepHook([&](const char* kind) {
        if (std::string(kind) == "rename")
            ++moves;
        return moves <= static_cast<int>(p.objects.boreholes.size());
    });
    wxString reason;
    p.save(wxString(), &reason);
    SaveJournal::setStepHook(nullptr);
    double recovery = 0.0;
    SaveJournal::Outcome outcome;
    recovery = seconds([&] { outcome = SaveJournal::recover(path, false); });
    if (outcome.kind != SaveJournal::Outcome::Kind::Undone)
    {
        std::fprintf(stderr, "the recovery did not undo the save: %s\n", outcome.message.c_str());
        return 1;
    }

    const double deleted = seconds([&] {
        std::vector<CBorehole*> half(p.objects.boreholes.begin(), p.objects.boreholes.begin() + count / 2);
        for (CBorehole* b : half)
            p.deleteBorehole(b);
        save(p, path);
    });
    std::printf("boreholes: %d (the recovery undoes as many moves)\n", count);
    std::printf("%-44s %8.3f s\n", "first save", first);
    std::printf("%-44s %8.3f s  (the peer)\n", "save, every borehole changed", plain);
    std::printf("%-44s %8.3f s  %6.2f x the peer\n", "save, every borehole renamed", renamed, renamed / plain);
    std::printf("%-44s %8.3f s  %6.2f x the peer\n", "save, half of the boreholes deleted", deleted, deleted / plain);
    std::printf("%-44s %8.3f s  %6.2f x the peer\n", "recovery of the interrupted save", recovery, recovery / plain);
    std::printf("load average: %s\n", bench_process::loadAverage().c_str());
    std::filesystem::remove_all(dir);
    return 0;
}
