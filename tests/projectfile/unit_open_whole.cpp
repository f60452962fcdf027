// An open reads one save of a project whole while other processes save it,
// and the next save compares the project file with the bytes that were
// read; names the project file cannot keep as they are stop the save.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "../support/TestLog.h"
#include "OpenRace.h"
#include "ProjectFileFixtures.h"
#include "SaveFileState.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "projectfile/ProjectSnapshot.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"
#include "model/WxUtf8.h"

using namespace projectfile_fixtures;
using save_files::writeText;
namespace fs = std::filesystem;

namespace
{
// A process of its own that takes the save lock of the project file at
// `path`, then does `meanwhile` (in that process, lock held or not) and
// holds on until it is stopped. Answers its pid once it holds the lock, -1
// where it could not take it.
pid_t lockHolder(const std::string& path, const std::function<void()>& meanwhile = {})
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t holder = ::fork();
    if (holder == 0)
    {
        SaveJournal::Lock lock;
        std::string who, why;
        const bool held = lock.take(path, 2000, who, why) == SaveJournal::Lock::Result::Held;
        if (meanwhile)
            meanwhile();
        if (::write(ready[1], held ? "y" : "n", 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    const bool held = holder > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
    if (holder > 0 && !held)
    {
        std::vector<pid_t> children{holder};
        open_race::stop(children);
    }
    return held ? holder : -1;
}
} // namespace

TEST(OpenWhole, AnOpenerAgainstTwoSavingLoopsSeesNoMixedProject)
{
    const std::string dir = folder("open_race");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    const open_race::Count count = open_race::race(path, 10.0);
    std::printf("opens %d, mixed %d, failed %d, with a warning %d\n", count.opens, count.mixed, count.failed,
                count.warned);
    EXPECT_GT(count.opens, count.failed);
    EXPECT_EQ(count.mixed, 0) << "first mixed open: " << count.firstMix;
    // The local disk hands out the bytes a file holds: no object is shown
    // otherwise than the project file records it.
    EXPECT_EQ(count.mixedWarned, 0) << "first open mixed with a warning: " << count.firstWarnedMix;
    // The savers were stopped in the middle of a save: the next open settles
    // it and shows one save.
    FileProject after;
    ASSERT_TRUE(after.load(wx(path)));
    EXPECT_EQ(open_race::mixOf(after), "");
}

TEST(OpenWhole, TheSnapshotTellsWhetherASaveRanWhileItWasRead)
{
    // Each change a save makes on its way, made between the read and the
    // check, is seen; a read of files that stayed is whole.
    struct Case
    {
        const char* what;
        std::function<void(const std::string& dir)> change;
        bool whole;
    };
    const auto replace = [](const std::string& file) {
        const std::string bytes = readAll(file);
        const std::string scratch = file + ".new";
        FILE* f = std::fopen(scratch.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::rename(scratch.c_str(), file.c_str());
    };
    const auto plan = [](bool staged) {
        SaveJournal::Journal j;
        j.token = SaveJournal::newToken();
        j.host = SaveJournal::hostName();
        j.pid = ::getpid();
        j.started = 1;
        j.projectTarget = "site.orvw";
        SaveJournal::Move m;
        m.target = "B01.bhf";
        m.old = {true, 1, 2, 3};
        m.fresh = {true, 4, 5, 6};
        j.moves.push_back(m);
        j.project = {true, 7, 8, 9};
        j.staged = staged;
        return SaveJournal::format(j) + (staged ? SaveJournal::formatStaged(j) : std::string());
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, true},
        {"a borehole file replaced", [&](const std::string& d) { replace(d + "/site/Boreholes/B01.bhf"); }, false},
        {"a section file replaced", [&](const std::string& d) { replace(d + "/site/CrossSections/S03.csf"); },
         false},
        {"the project file replaced", [&](const std::string& d) { replace(d + "/site.orvw"); }, false},
        {"an empty journal written",
         [](const std::string& d) { std::fclose(std::fopen((d + "/.site.orvw.journal").c_str(), "wb")); }, false},
        // A save moves nothing before its staged record is written.
        {"the plan of a save written", [&](const std::string& d) { writeText(d + "/.site.orvw.journal", plan(false)); },
         true},
        {"the plan and the staged record of a save written",
         [&](const std::string& d) { writeText(d + "/.site.orvw.journal", plan(true)); }, false},
        {"a borehole file linked as a backup",
         [](const std::string& d) { fs::create_hard_link(d + "/site/Boreholes/B02.bhf", d + "/B02.bak"); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("open_snapshot");
        ASSERT_TRUE(open_race::saveFirst(dir + "/site.orvw"));
        ProjectSnapshot::Snapshot snapshot;
        std::string reason;
        ASSERT_EQ(snapshot.read(dir + "/site.orvw", reason), ProjectSnapshot::Snapshot::Result::Read) << reason;
        c.change(dir);
        EXPECT_EQ(snapshot.unchanged(), c.whole);
    }
}

TEST(OpenWhole, ACompanionFileThatWasNotAsRecordedForOneReadIsReadAgain)
{
    // Between the project file's read and its own, a borehole's file holds
    // the bytes of another save for one read (a save replaced it and was
    // undone, or a stick's driver handed out stale bytes), or is not there
    // for one read (fusefat's rename leaves a moment without the name); the
    // file's identity says nothing of it, only the project file's record
    // does. The open reads again and shows the one save, whole, without a
    // warning.
    const std::string dir = folder("open_record_reread");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    const std::string other = folder("open_record_reread_other");
    {
        FileProject p;
        open_race::build(p);
        open_race::setTag(p, 2);
        ASSERT_TRUE(p.save(wx(other + "/site.orvw")));
    }
    const std::string file = dir + "/site/Boreholes/B03.bhf";
    const std::string own = readAll(file), others = readAll(other + "/site/Boreholes/B03.bhf");
    ASSERT_NE(own, others);
    struct Unhook
    {
        ~Unhook() { ProjectSnapshot::setBetweenReadsHook(nullptr); }
    } unhook;
    for (const bool missing : {false, true})
    {
        SCOPED_TRACE(missing ? "missing for one read" : "another save's bytes for one read");
        int reads = 0;
        ProjectSnapshot::setBetweenReadsHook([&] {
            if (++reads == 1 && missing)
                fs::remove(file);
            else
                writeText(file, reads == 1 ? others : own);
        });
        TestLog::instance().clear();
        FileProject p;
        ASSERT_TRUE(p.load(wx(path)));
        EXPECT_EQ(reads, 2);
        EXPECT_EQ(open_race::mixOf(p), "");
        EXPECT_EQ(TestLog::instance().dump(), "");
        EXPECT_EQ(p.recoveryNotice, "");
    }
}

TEST(OpenWhole, AProjectFileMissingWhileASaveHoldsTheLockIsWaitedFor)
{
    // fusefat replaces a file in two steps, the old one removed before the
    // new one is renamed: while a save moves the project file in, an open
    // may find none for a moment. It reads again and opens the project
    // whole, without a warning; without a save, a missing file is missing.
    const std::string dir = folder("open_project_moving");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    const std::string aside = path + ".moving";
    const pid_t holder = lockHolder(path, [&] { fs::rename(path, aside); });
    ASSERT_GT(holder, 0) << "the lock could not be taken";
    ASSERT_FALSE(fs::exists(path));
    std::vector<pid_t> children{holder};
    std::thread save([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        fs::rename(aside, path);
        open_race::stop(children);
    });
    TestLog::instance().clear();
    FileProject p;
    const bool loaded = p.load(wx(path));
    save.join();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(open_race::mixOf(p), "");
    EXPECT_EQ(TestLog::instance().dump(), "");
    EXPECT_EQ(p.recoveryNotice, "");

    // Gone as the open reads it and back before it looks again (the save's
    // rename done in between, its lock still held): read again.
    {
        const pid_t saving = lockHolder(path);
        ASSERT_GT(saving, 0) << "the lock could not be taken";
        std::vector<pid_t> saver{saving};
        int reads = 0;
        ProjectSnapshot::setProjectReadHook([&](bool before) {
            if (reads == 0)
                fs::rename(before ? path : aside, before ? aside : path);
            if (!before)
                ++reads;
        });
        FileProject moved;
        const bool opened = moved.load(wx(path));
        ProjectSnapshot::setProjectReadHook(nullptr);
        open_race::stop(saver);
        EXPECT_TRUE(opened) << TestLog::instance().dump();
        EXPECT_EQ(reads, 2);
        EXPECT_EQ(open_race::mixOf(moved), "");
        EXPECT_EQ(moved.recoveryNotice, "");
    }

    fs::rename(path, aside);
    {
        FileProject gone;
        EXPECT_FALSE(gone.load(wx(path)));
    }

    // Missing for good while a save holds the lock: not opened, and the
    // user is told so, not that it was opened as it stood.
    const pid_t stuck = lockHolder(path);
    ASSERT_GT(stuck, 0) << "the lock could not be taken";
    std::vector<pid_t> stuckSaver{stuck};
    FileProject gone;
    EXPECT_FALSE(gone.load(wx(path)));
    open_race::stop(stuckSaver);
    EXPECT_NE(gone.recoveryNotice.find("\"" + path + "\" is being saved right now by"), std::string::npos)
        << gone.recoveryNotice;
    EXPECT_NE(gone.recoveryNotice.find("its project file was missing while that save went on: it was not opened"),
              std::string::npos)
        << gone.recoveryNotice;
    EXPECT_EQ(gone.recoveryNotice.find("opened as it stood"), std::string::npos) << gone.recoveryNotice;
}

TEST(OpenWhole, AJournalLeftBehindChangesNothingUnlessASaverHoldsTheLock)
{
    // A journal no recovery could settle stays for good: a read beside it is
    // whole, but not while a save (here: a lock holder) works through it.
    const std::string dir = folder("open_stale_journal");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    std::fclose(std::fopen((dir + "/.site.orvw.journal").c_str(), "wb"));
    std::string reason;
    {
        ProjectSnapshot::Snapshot snapshot;
        ASSERT_EQ(snapshot.read(path, reason), ProjectSnapshot::Snapshot::Result::Read) << reason;
        EXPECT_TRUE(snapshot.unchanged());
    }
    const pid_t holder = lockHolder(path);
    ASSERT_GT(holder, 0) << "the lock could not be taken";
    EXPECT_TRUE(SaveJournal::Lock::isHeld(path));
    ProjectSnapshot::Snapshot snapshot;
    ASSERT_EQ(snapshot.read(path, reason), ProjectSnapshot::Snapshot::Result::Read) << reason;
    EXPECT_FALSE(snapshot.unchanged());
    std::vector<pid_t> children{holder};
    open_race::stop(children);
    EXPECT_FALSE(SaveJournal::Lock::isHeld(path));
}

TEST(OpenWhole, ASaveThatNeverEndsOpensAsItStandsWithAWarningAndASaveOverItAsks)
{
    // Another program holds the lock with a save in its move phase for
    // longer than an open waits.
    const std::string dir = folder("open_endless_save");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    const pid_t holder =
        lockHolder(path, [&] { writeText(dir + "/.site.orvw.journal", "not a journal this program can read\n"); });
    ASSERT_GT(holder, 0) << "the lock could not be taken";
    std::vector<pid_t> children{holder};
    FileProject p;
    ASSERT_TRUE(p.load(wx(path)));
    EXPECT_NE(p.recoveryNotice.find("is being saved right now by"), std::string::npos) << p.recoveryNotice;
    EXPECT_NE(p.recoveryNotice.find("may show some objects of that save and some of the one before"),
              std::string::npos)
        << p.recoveryNotice;
    EXPECT_TRUE(p.noticeIsWarning);
    EXPECT_EQ(open_race::mixOf(p), "");
    int asked = 0;
    p.links.confirm = [&asked](const wxString&) {
        ++asked;
        return false;
    };
    const std::string before = readAll(path);
    p.objects.boreholes[0]->modified = true;
    EXPECT_FALSE(p.save(wxString()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readAll(path), before);
    open_race::stop(children);
}

TEST(OpenWhole, ASaveRightAfterTheReadIsFoundByTheNextSave)
{
    // Another window saves just after this one read the project, before the
    // open is done: the stamp is of the bytes read, so this window's save
    // asks before it overwrites the other's.
    const std::string dir = folder("open_stamp");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    FileProject p;
    const auto readProject = p.links.readProject;
    p.links.readProject = [&](const wxString& file, CProject& target) {
        const bool ok = readProject(file, target);
        FileProject other;
        other.links.confirm = [](const wxString&) { return true; };
        open_race::build(other);
        open_race::setTag(other, 7);
        EXPECT_TRUE(other.save(wx(path)));
        return ok;
    };
    ASSERT_TRUE(p.load(wx(path)));
    EXPECT_EQ(open_race::mixOf(p), "");
    std::vector<wxString> asked;
    p.links.confirm = [&asked](const wxString& q) {
        asked.push_back(q);
        return false;
    };
    p.objects.boreholes[0]->modified = true;
    EXPECT_FALSE(p.save(wxString()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].Find(wxS("was changed on disk")), wxNOT_FOUND) << asked[0];
    FileProject reopened;
    ASSERT_TRUE(reopened.load(wx(path)));
    EXPECT_EQ(reopened.objects.boreholes[0]->depth, 7.0) << "the other window's save was overwritten";
}

TEST(OpenWhole, NamesThatAreNotUtf8AreRefusedAtTheSave)
{
    // A file or a script can give an object a name in another encoding; the
    // project file would keep it as nothing, and the object would be left
    // out at the next open.
    struct Case
    {
        const char* what;
        std::function<void(CProject&)> name;
        const char* said;
    };
    const Case cases[] = {
        {"borehole", [](CProject& p) { p.objects.boreholes[1]->name = "caf\xE9"; },
         "the borehole name \"caf\\xE9\" is not UTF-8 text"},
        {"section", [](CProject& p) { p.objects.crossSections[0]->name = "S\xC3"; },
         "the cross section name \"S\\xC3\" is not UTF-8 text"},
        {"surface layer",
         [](CProject& p) {
             auto* layer = new CTriangleLayer();
             layer->name = "r\xE9serve\xC3\xA9";
             auto* mesh = new CTriangleMesh();
             mesh->name = mesh->nameInFile = "top";
             mesh->project = &p;
             mesh->addLayer(layer);
             p.objects.meshes.push_back(mesh);
         },
         "the layer name \"r\\xE9serve\xC3\xA9\" is not UTF-8 text"},
        {"grid", [](CProject& p) {
             auto* grid = new CGrid();
             grid->name = "\xC0\x80";  // an overlong form of NUL
             grid->project = &p;
             p.objects.grids.push_back(grid);
         },
         "the grid name \"\\xC0\\x80\" is not UTF-8 text"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("open_utf8");
        FileProject p;
        open_race::build(p);
        c.name(p);
        wxString reason;
        EXPECT_FALSE(p.save(wx(dir + "/site.orvw"), &reason));
        EXPECT_NE(toUtf8(reason).find(c.said), std::string::npos) << reason;
        EXPECT_FALSE(fs::exists(dir + "/site.orvw"));
    }
}
