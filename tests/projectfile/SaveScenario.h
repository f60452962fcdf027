#pragma once
// The old and the new project of the save tests (seven objects each, every
// kind of change that moves or removes a file between them), how a test
// tells them apart when they open, and what a save leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "../support/ChildProcess.h"
#include "ProjectFileFixtures.h"
#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "projectfile/SaveFolder.h"
#include "projectfile/SaveJournal.h"

namespace save_scenario
{
namespace fs = std::filesystem;
using namespace projectfile_fixtures;
using Contents = std::map<std::string, std::string>;

inline Contents contentsOf(const CProject& p)
{
    Contents c;
    for (const CBorehole* b : p.objects.boreholes)
        c["B " + b->name] = BoreholeFile::format(*b);
    for (const CCrossSection* s : p.objects.crossSections)
        c["S " + s->name] = CCrossSectionFile::format(*s);
    return c;
}

// A borehole whose one unit tells it apart by x.
inline CBorehole* addBorehole(CProject& p, const std::string& name, float x)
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
    return b;
}

inline CCrossSection* addSection(CProject& p, const std::string& name, float shift)
{
    auto* s = new CCrossSection();
    s->name = name;
    CCSUnit unit;
    for (int k = 0; k < 3; ++k)
    {
        unit.sectionPoints.push_back(glm::vec3(k + shift, 1.0f, 0.0f));
        unit.linePoints.push_back(glm::vec3(k, 2.0f, -shift));
    }
    s->units.push_back(std::move(unit));
    p.objects.addCrossSection(s);
    return s;
}

inline CBorehole* boreholeNamed(CProject& p, const std::string& name)
{
    for (CBorehole* b : p.objects.boreholes)
        if (b->name == name)
            return b;
    return nullptr;
}

inline CCrossSection* sectionNamed(CProject& p, const std::string& name)
{
    for (CCrossSection* s : p.objects.crossSections)
        if (s->name == name)
            return s;
    return nullptr;
}

// libfuse keeps a file removed (or renamed over) while it is open under a
// name of its own, ".fuse_hidden" and a number, until the file system's
// program has handled the file's last close. Where the FUSE file system
// is no block device (fusefat) the kernel hands that close on without
// waiting for it, so the name can stand a moment after every close() has
// returned, even for a file closed before it was removed, and then goes
// by itself. A look at a folder waits for such names to go, up to this
// long; one that stays (a file still open) is seen.
constexpr int kFuseHiddenWaitMs = 5000;

inline bool isFuseHidden(const std::string& name) { return name.rfind(".fuse_hidden", 0) == 0; }

// Waits (up to waitMs) until no entry of dir, or of the folders under it
// with recursive, bears a name libfuse hides a removed file under.
inline void waitWhileFuseHidden(const std::string& dir, bool recursive, int waitMs = kFuseHiddenWaitMs)
{
    const auto hidden = [&] {
        const auto named = [](const fs::directory_entry& e) { return isFuseHidden(e.path().filename().string()); };
        if (recursive)
            return std::any_of(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator(), named);
        return std::any_of(fs::directory_iterator(dir), fs::directory_iterator(), named);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (hidden() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Every entry of the folder, hidden ones too, once the names of removed
// files libfuse hides are gone (or waitMs passed).
inline std::vector<std::string> entriesOf(const std::string& dir, int waitMs = kFuseHiddenWaitMs)
{
    waitWhileFuseHidden(dir, false, waitMs);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Hidden entries (temporary files, backups, journals) in the project's
// folders, looked at as entriesOf does.
inline std::vector<std::string> leftovers(const std::string& dir, int waitMs = kFuseHiddenWaitMs)
{
    std::vector<std::string> out;
    for (const std::string& sub : {std::string(), std::string("/site/Boreholes"), std::string("/site/CrossSections")})
        for (const std::string& name : entriesOf(dir + sub, waitMs))
            if (name[0] == '.')
                out.push_back(sub + "/" + name);
    return out;
}

// The old project: seven objects.
inline Contents saveOld(const std::string& dir)
{
    FileProject p;
    addBorehole(p, "B1", 10.0f);
    addBorehole(p, "B2", 20.0f);
    addBorehole(p, "B3", 30.0f);
    addBorehole(p, "B4", 40.0f);
    addSection(p, "S1", 1.0f);
    addSection(p, "S2", 2.0f);
    addSection(p, "S3", 3.0f);
    EXPECT_TRUE(p.save(wx(dir + "/site.orvw")));
    return contentsOf(p);
}

// The new project, made from the old one as a user would: every kind of
// change that moves or removes a file. Each object that stays differs from
// its old self, so a mix shows.
inline void changeToNew(FileProject& p, const std::string& dir)
{
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    for (CBorehole* b : p.objects.boreholes)
    {
        b->getUnit(0)->topPoint.z = 5.0f;
        b->modified = true;
    }
    for (CCrossSection* s : p.objects.crossSections)
    {
        s->units[0].sectionPoints[0].y = 9.0f;
        s->modified = true;
    }
    boreholeNamed(p, "B2")->name = "B2 renamed";
    p.deleteBorehole(boreholeNamed(p, "B3"));
    p.deleteCrossSection(sectionNamed(p, "S2"));
    addBorehole(p, "B5", 50.0f);
    addSection(p, "S4", 4.0f);
}

inline Contents newContents(const std::string& dir)
{
    FileProject p;
    changeToNew(p, dir);
    return contentsOf(p);
}

// The kinds of the steps the save run by save takes in its move phase, in
// order; lacks (when given) answers each step as the folder does.
inline std::vector<std::string> stepKindsOf(const std::function<void()>& save,
                                            const std::function<bool(const char*)>& lacks = {})
{
    std::vector<std::string> kinds;
    SaveJournal::setStepHook([&](const char* step) {
        kinds.push_back(step);
        return !lacks || lacks(step);
    });
    save();
    SaveJournal::setStepHook(nullptr);
    return kinds;
}

// The kinds of the steps a save of the new project takes in its move
// phase, in order; lacks (when given) answers each step as the folder does.
inline std::vector<std::string> stepKindsOfSave(const std::string& dir,
                                                const std::function<bool(const char*)>& lacks = {})
{
    saveOld(dir);
    return stepKindsOf(
        [&dir] {
            FileProject p;
            changeToNew(p, dir);
            wxString reason;
            EXPECT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
        },
        lacks);
}

// The number of those steps.
inline int stepsOfSave(const std::string& dir)
{
    return static_cast<int>(stepKindsOfSave(dir).size());
}

// The first step that moves a file into place.
inline int firstRename(const std::vector<std::string>& kinds)
{
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k].rfind("rename", 0) == 0)
            return static_cast<int>(k);
    return -1;
}

// The last step of the kind (-1 where there is none): "rename" is the move
// of a file, the project file last.
inline int lastStepOfKind(const std::vector<std::string>& kinds, const std::string& kind)
{
    for (std::size_t k = kinds.size(); k-- > 0;)
        if (kinds[k] == kind)
            return static_cast<int>(k);
    return -1;
}

// Replaces each scratch file a save left in the project's folders and its
// own (named after its target and the save's token, ending in ".tmp" or
// ".bak"), and
// with inPlace every other file of the project too (its journal and lock
// file aside), by a copy of its bytes, made beside it and moved over it, as
// a user who copies files back would: the same name, size and content,
// another file. With otherBytes the copy's last byte differs: the same
// name and size, other content. The number of files replaced.
inline int replaceByCopies(const std::string& dir, bool inPlace = false, bool otherBytes = false)
{
    int replaced = 0;
    // The project's folders, and the save's own folders in its companion
    // folders (".<token>.new", ".<token>.old") with their parts.
    std::vector<std::string> folders = {std::string(), std::string("/site/Boreholes"),
                                        std::string("/site/CrossSections")};
    for (const std::string& sub : {std::string("/site/Boreholes"), std::string("/site/CrossSections")})
        for (const std::string& name : entriesOf(dir + sub))
            if (name[0] == '.' && fs::is_directory(dir + sub + "/" + name))
            {
                folders.push_back(sub + "/" + name);
                for (const std::string& part : entriesOf(dir + sub + "/" + name))
                    if (fs::is_directory(dir + sub + "/" + name + "/" + part))
                        folders.push_back(sub + "/" + name + "/" + part);
            }
    for (const std::string& sub : folders)
        for (const std::string& name : entriesOf(dir + sub))
        {
            const std::string path = dir + sub + "/" + name;
            const bool scratch = name[0] == '.' && (SaveJournal::endsWith(name, ".tmp") || SaveJournal::endsWith(name, ".bak"));
            if (!fs::is_regular_file(path) || !(scratch || (inPlace && name[0] != '.')))
                continue;
            std::string bytes = readAll(path);
            if (otherBytes && !bytes.empty())
                bytes.back() = bytes.back() == 'x' ? 'y' : 'x';
            {
                std::ofstream(path + ".copy", std::ios::binary) << bytes;
            }
            fs::rename(path + ".copy", path);
            ++replaced;
        }
    return replaced;
}

struct ResetHook
{
    ~ResetHook() { SaveJournal::setStepHook(nullptr); }
};

// Saves spread their scratch files over parts of their own folders from
// more than twice files per companion folder (0: as a save does), for
// the life of this object.
struct FilesPerPart
{
    explicit FilesPerPart(std::size_t files) { SaveJournal::setFilesPerPart(files); }
    ~FilesPerPart() { SaveJournal::setFilesPerPart(0); }
};

// Renames the backups' folder before they go on every file system, as a
// save does on exFAT through FUSE, while it lives (when on).
struct SetAsideEverywhere
{
    explicit SetAsideEverywhere(bool on) { SaveJournal::setSetAsideEverywhere(on); }
    ~SetAsideEverywhere() { SaveJournal::setSetAsideEverywhere(false); }
};

// Opens the project: it must be the old or the new one (both have four
// boreholes and three sections); then the open and a save of it leave
// nothing behind.
inline void expectOldOrNew(const std::string& dir, const Contents& oldOne, const Contents* newOne)
{
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    const Contents got = contentsOf(opened);
    EXPECT_TRUE(got == oldOne || (newOne && got == *newOne)) << "a mix of the old and the new project opened; "
                                                                << opened.recoveryNotice;
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes").size(), 4u);
    EXPECT_EQ(entriesOf(dir + "/site/CrossSections").size(), 3u);
    EXPECT_TRUE(opened.save(wxString()));
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), got);
}

// A borehole and a section of the old project renamed, their units as they
// were, and saved: their old files go (a file that holds what a new file
// holds is another file under another name), and new objects of the old
// names save there again.
inline void expectARenameTakesTheOldFileAway(const std::string& dir)
{
    saveOld(dir);
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    boreholeNamed(p, "B2")->name = "B2 renamed";
    sectionNamed(p, "S1")->name = "S1 renamed";
    wxString reason;
    ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes"),
              (std::vector<std::string>{"B1.bhf", "B2 renamed.bhf", "B3.bhf", "B4.bhf"}));
    EXPECT_EQ(entriesOf(dir + "/site/CrossSections"), (std::vector<std::string>{"S1 renamed.csf", "S2.csf", "S3.csf"}));
    addBorehole(p, "B2", 70.0f);
    addSection(p, "S1", 7.0f);
    ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), contentsOf(p));
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

// Kills this process before step `at` (counted from 0) of the saves and
// recoveries that run from now on; lacks (when given) answers the other
// steps as the folder does.
inline void killBeforeStep(int at, const std::function<bool(const char*)>& lacks = {})
{
    auto step = std::make_shared<int>(0);
    SaveJournal::setStepHook([step, at, lacks](const char* kind) {
        if ((*step)++ == at)
            ::kill(::getpid(), SIGKILL);
        return !lacks || lacks(kind);
    });
}

// A save of the project that change made of the one in dir (to file
// beside dir's, "" for where it was opened from) killed before its step
// `at`.
inline void killChangedSaveAt(const std::string& dir, int at, const std::function<void(FileProject&)>& change,
                              const std::function<bool(const char*)>& lacks = {}, const std::string& file = "")
{
    const ChildResult child = runInChild([&] {
        FileProject p;
        change(p);
        killBeforeStep(at, lacks);
        p.save(file.empty() ? wxString() : wx(dir + "/" + file));
        return std::string("not killed");
    });
    EXPECT_FALSE(child.completed) << child.output;
}

// A save of the new project (to file beside dir's) killed before its step
// `at`; lacks (when given) answers the other steps as the folder does.
inline void killSaveAt(const std::string& dir, int at, const std::function<bool(const char*)>& lacks = {},
                       const char* file = "site.orvw")
{
    killChangedSaveAt(dir, at, [&dir](FileProject& p) { changeToNew(p, dir); }, lacks, file);
}

// An open of the project file at path whose recovery is killed before its
// step `at`.
inline void killOpenAt(const std::string& path, int at)
{
    const ChildResult child = runInChild([&] {
        killBeforeStep(at);
        FileProject p;
        p.load(wx(path));
        return std::string("not killed");
    });
    EXPECT_FALSE(child.completed) << child.output;
}

// A save of the new project over the old one in dir whose step `at` fails
// (with error as errno, when not 0); lacks (when given) answers the other
// steps as the folder does. Once the project file is in place the save
// holds, whatever fails in the tidying after it; before, it is undone, says
// why, and the project keeps its changes.
inline void failSaveAt(const std::string& dir, int at, int error = 0,
                       const std::function<bool(const char*)>& lacks = {})
{
    const Contents oldOne = saveOld(dir);
    const Contents newOne = newContents(dir);
    FileProject p;
    changeToNew(p, dir);
    int step = 0;
    SaveJournal::setStepHook([&](const char* kind) {
        if (step++ == at)
        {
            if (error)
                errno = error;
            return false;
        }
        return !lacks || lacks(kind);
    });
    wxString reason;
    const bool saved = p.save(wx(dir + "/site.orvw"), &reason);
    SaveJournal::setStepHook(nullptr);
    if (!saved)
    {
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(p.modified);
    }
    expectOldOrNew(dir, saved ? newOne : oldOne, nullptr);
}
} // namespace save_scenario
