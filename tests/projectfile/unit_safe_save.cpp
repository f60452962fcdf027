// Saving a project replaces the file in one step and keeps what the old file
// was: its permissions, its owner, and a symbolic link stays a link. A write
// that stops partway leaves the old file and no temporary file behind.
// Another window's save that ends while this one waits is not overwritten
// unasked.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../model/TSurfFixtures.h"
#include <wx/string.h>

#include "FileProject.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "model/files/RegularFile.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;

namespace
{
// Every file (hidden ones too) directly in the folder.
std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (!e.is_directory())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const std::string& path)
{
    struct stat info{};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// The process may write no file beyond `bytes` while this lives: a write
// past the limit fails with EFBIG (the signal it would raise is ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, m_old.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

TEST(SafeSave, ReplacedFileKeepsItsModeAndOwner)
{
    const std::string dir = tsurf_fixtures::freshDir("mode");
    const std::string path = dir + "/private.orvw";
    { std::ofstream(path) << "old"; }
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // The tests run as root, which may give the file to another user and
    // keep it theirs; another saver keeps at least the mode.
    const bool root = ::geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
    }

    FileProject p;
    ASSERT_TRUE(p.save(toWx(path)));
    EXPECT_EQ(tsurf_fixtures::readAll(path).rfind("<?xml", 0), 0u);
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    if (root)
    {
        EXPECT_EQ(after.st_uid, 4242u);
        EXPECT_EQ(after.st_gid, 4343u);
    }

    // A new file gets the usual permissions (0666 less the umask).
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(p.save(toWx(dir + "/fresh.orvw")));
    EXPECT_EQ(statOf(dir + "/fresh.orvw").st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"fresh.orvw", "private.orvw"}));
}

// The save checks the project file against what this window last read or
// wrote, then waits for the save lock: another window's save that ends in
// that moment changes the file after the check. The writer looks again once
// it holds the lock, and asks (or, with no one to ask, refuses).
TEST(SafeSave, AnotherSaveThatEndsWhileThisOneWaitsForTheLockIsNotOverwrittenUnasked)
{
    const std::string dir = tsurf_fixtures::freshDir("waited");
    const std::string path = dir + "/site.orvw";
    const std::string otherSave = "<?xml version=\"1.0\"?>\n<project name=\"saved in another window\"/>\n";
    struct Case
    {
        const char* what;
        bool anotherSaveLands;
        int answer;  // -1: no one to ask; 0: no; 1: yes
        bool saved;
    };
    const Case cases[] = {
        {"nothing lands meanwhile", false, -1, true},
        {"no one to ask", true, -1, false},
        {"the user says no", true, 0, false},
        {"the user says yes", true, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FileProject p;
        ASSERT_TRUE(p.save(toWx(path)));
        // Between the check and the lock: the writer is called once the
        // check has passed, and takes the lock itself.
        const auto writer = p.links.writeProject;
        p.links.writeProject = [&](const wxString& target, CProject& project, wxString* reason) {
            if (c.anotherSaveLands)
                std::ofstream(path, std::ios::binary | std::ios::trunc) << otherSave;
            return writer(target, project, reason);
        };
        int asked = 0;
        if (c.answer >= 0)
            p.links.confirm = [&](const wxString& question) {
                ++asked;
                EXPECT_NE(question.Find(wxS("changed on disk while this save waited")), wxNOT_FOUND) << question;
                return c.answer == 1;
            };
        wxString reason;
        EXPECT_EQ(p.save(wxString(), &reason), c.saved) << reason;
        EXPECT_EQ(asked, c.anotherSaveLands && c.answer >= 0 ? 1 : 0);
        const bool othersKept = tsurf_fixtures::readAll(path) == otherSave;
        EXPECT_EQ(othersKept, c.anotherSaveLands && !c.saved);
        if (c.answer < 0 && !c.saved)
        {
            EXPECT_NE(reason.Find(wxS("changed on disk while this save waited")), wxNOT_FOUND) << reason;
        }
        if (c.answer == 0)
        {
            EXPECT_TRUE(reason.empty()) << reason;
        }
        // Whatever was answered, nothing of the save is left beside the file.
        for (const std::string& name : filesIn(dir))
            EXPECT_TRUE(name == "site.orvw" || name == ".site.orvw.lock") << name;
        ::unlink(path.c_str());
    }
}

TEST(SafeSave, SymbolicLinkStaysAndItsTargetIsReplaced)
{
    const std::string dir = tsurf_fixtures::freshDir("links");
    fs::create_directories(dir + "/real");
    fs::create_directories(dir + "/work");
    const std::string target = dir + "/real/basin.orvw";
    { std::ofstream(target) << "old"; }
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // A relative link, and a link to that link.
    ASSERT_EQ(::symlink("../real/basin.orvw", (dir + "/work/basin.orvw").c_str()), 0);
    ASSERT_EQ(::symlink("basin.orvw", (dir + "/work/again.orvw").c_str()), 0);

    for (const char* name : {"basin.orvw", "again.orvw"})
    {
        const std::string link = dir + "/work/" + name;
        FileProject p;
        ASSERT_TRUE(p.save(toWx(link))) << name;
        EXPECT_TRUE(fs::is_symlink(link)) << name;
        const std::string doc = tsurf_fixtures::readAll(target);
        EXPECT_NE(doc.find("<project name=\"" + fs::path(name).stem().string() + "\""), std::string::npos) << doc;
        EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
        // No temporary file stays in either folder.
        EXPECT_EQ(filesIn(dir + "/real"), (std::vector<std::string>{"basin.orvw"}));
    }

    // A link whose file does not exist yet: the file is made where it points.
    ASSERT_EQ(::symlink("../real/new.orvw", (dir + "/work/new.orvw").c_str()), 0);
    FileProject p;
    ASSERT_TRUE(p.save(toWx(dir + "/work/new.orvw")));
    EXPECT_TRUE(fs::is_symlink(dir + "/work/new.orvw"));
    EXPECT_TRUE(fs::is_regular_file(dir + "/real/new.orvw"));

    // A loop of links is refused with its reason.
    ASSERT_EQ(::symlink("loop2.orvw", (dir + "/work/loop1.orvw").c_str()), 0);
    ASSERT_EQ(::symlink("loop1.orvw", (dir + "/work/loop2.orvw").c_str()), 0);
    wxString reason;
    EXPECT_FALSE(p.save(toWx(dir + "/work/loop1.orvw"), &reason));
    EXPECT_EQ(reason, wxS("its symbolic links form a loop"));
}

TEST(SafeSave, WriteThatStopsPartwayKeepsTheOldFile)
{
    const std::string dir = tsurf_fixtures::freshDir("partial");
    const std::string surface = tsurf_fixtures::writeFile("partial.ts", tsurf_fixtures::twoObjects(false));
    const std::string path = dir + "/p.orvw";
    FileProject p;
    ASSERT_EQ(p.importMesh(toWx(surface), false, true), 0);
    ASSERT_TRUE(p.save(toWx(path)));
    const std::string before = tsurf_fixtures::readAll(path);
    ASSERT_GT(before.size(), 1000u);

    // The disk takes the first 300 bytes of the new document, then no more.
    p.objects.getMesh(0)->name = "renamed";
    wxString reason;
    {
        FileSizeLimit limit(300);
        EXPECT_FALSE(p.save(wxString(), &reason));
    }
    // The reason names the file that could not be written.
    EXPECT_EQ(reason, toWx("the project file \"" + path + "\" cannot be written: writing the file failed (File too large)"));
    EXPECT_EQ(tsurf_fixtures::readAll(path), before);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"p.orvw"}));

    // The same save goes through once the disk takes it.
    ASSERT_TRUE(p.save(wxString(), &reason));
    EXPECT_NE(tsurf_fixtures::readAll(path).find("name=\"renamed\""), std::string::npos);
}

TEST(SafeSave, WriterRefusesWhatIsNoRegularFile)
{
    const std::string dir = tsurf_fixtures::freshDir("kinds");
    std::string reason;
    fs::create_directories(dir + "/taken");
    EXPECT_FALSE(RegularFile::writeAtomically(dir + "/taken", "x", reason));
    EXPECT_EQ(reason, "a folder stands at that path");
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    EXPECT_FALSE(RegularFile::writeAtomically(dir + "/pipe", "x", reason));
    EXPECT_EQ(reason, "what stands at that path is not a regular file");
    EXPECT_FALSE(RegularFile::writeAtomically(dir + "/missing/x", "x", reason));
    EXPECT_EQ(reason.rfind("the file cannot be created in its folder (No such file or directory)", 0), 0u) << reason;
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"pipe"}));
}
