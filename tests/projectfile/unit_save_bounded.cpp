// Saves and the recovery of a save left behind read no file without a
// bound: a companion file another program made huge, or a journal that
// claims huge files beside files of that size, ends in a refusal that says
// which file (the project keeps its changes) or in a recovery that cannot
// be settled, never in a failure to take memory. Each case runs in a child
// process whose address space has 2 GB to spare, beside sparse files of
// 8 GB (beyond it) and 1 GB (within it: only the peak shows a read).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "../support/ChildProcess.h"
#include "SaveFileState.h"
#include "SaveScenario.h"
#include "projectfile/CompanionFiles.h"
#include "model/WxUtf8.h"

using namespace save_scenario;
using save_files::hex16;
using save_files::writeText;

namespace
{
constexpr long long kHuge = 8LL << 30;
// Larger than a companion file may be, smaller than the child may take.
constexpr long long kGrown = 1LL << 30;

void growTo(const std::string& path, long long size)
{
    ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

// Lets this process take no more than spare bytes of address space beyond
// what it holds.
bool limitAddressSpace(long long spare)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
        {
            const rlim_t limit = static_cast<rlim_t>(std::stoll(line.substr(7)) * 1024 + spare);
            const struct rlimit rl = {limit, limit};
            return ::setrlimit(RLIMIT_AS, &rl) == 0;
        }
    return false;
}

// The regular files under dir with their sizes (none of them is read).
std::map<std::string, std::uintmax_t> sizesUnder(const std::string& dir)
{
    std::map<std::string, std::uintmax_t> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[e.path().string()] = e.file_size();
    return out;
}
} // namespace

TEST(BoundedSave, AFileGrownHugeSinceItWasOpenedIsRefusedByItsSizeAndTheChangesStay)
{
    // Another program makes B2's file 8 GB after the project was opened.
    // Every borehole changed, a save is refused by that size alone, with
    // the file named, before the user is asked (no save can keep a file
    // that large as its backup); a deleted borehole whose file grew leaves
    // that file as it is and the save goes on.
    struct Case
    {
        const char* what;
        bool deleted;     // B2 is deleted rather than changed
        int answer;       // -1: nobody to ask, 1: overwrite
        long long size;   // what B2's file grows to
        long long spare;  // the address space the save may take (0: 2 GB)
        const char* told;
    };
    // A file of 1 GB the child could hold: only the size tells it, as a
    // whole read would take 1 GB (and then replace it, or remove it).
    std::vector<Case> cases = {
        {"changed, nobody to ask", false, -1, kHuge, 0, "B2.bhf\" holds 8.0 GB, more than the 256 MB"},
        {"changed, overwrite", false, 1, kHuge, 0, "B2.bhf\" holds 8.0 GB, more than the 256 MB"},
        {"deleted", true, -1, kHuge, 0, ""},
        {"changed to 1 GB, overwrite", false, 1, kGrown, 0, "B2.bhf\" holds 1.0 GB, more than the 256 MB"},
        {"deleted, grown to 1 GB", true, -1, kGrown, 0, ""},
    };
    // A file a save may hold, where the memory to hold it is not there.
    // (AddressSanitizer ends the process where an allocation fails.)
#if !defined(__SANITIZE_ADDRESS__)
    cases.push_back({"grown to 200 MB, overwrite, 100 MB to spare", false, 1, 200LL << 20, 100LL << 20,
                     "B2.bhf\" cannot be read: it is too large to be held in memory"});
#endif
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("bounded_grown_" + std::to_string(n++));
        saveOld(dir);
        const std::string grown = dir + "/site/Boreholes/B2.bhf";
        const ChildResult child = runInChild([&] {
            FileProject p;
            if (!p.load(wx(dir + "/site.orvw")))
                return std::string("not opened");
            growTo(grown, c.size);
            if (c.spare && !limitAddressSpace(c.spare))
                return std::string("no limit");
            if (c.deleted)
                p.deleteBorehole(boreholeNamed(p, "B2"));
            for (CBorehole* b : p.objects.boreholes)
            {
                b->getUnit(0)->topPoint.z = 5.0f;
                b->modified = true;
            }
            if (c.answer >= 0)
                p.links.confirm = [&c](const wxString&) { return c.answer == 1; };
            wxString reason;
            const bool saved = p.save(wxString(), &reason);
            // A refused save leaves every change to be saved.
            bool changed = true;
            for (const CBorehole* b : p.objects.boreholes)
                changed = changed && b->modified;
            return std::string(saved ? "saved" : "refused") + (changed ? " changed" : "") + "\n" +
                   toUtf8(reason);
        });
        ASSERT_TRUE(child.completed) << child.output;
        EXPECT_LT(child.peakIncreaseKb, 256 * 1024) << child.output;
        EXPECT_EQ(fs::file_size(grown), static_cast<std::uintmax_t>(c.size));
        if (c.deleted)
        {
            EXPECT_EQ(child.output.substr(0, child.output.find('\n')), "saved") << child.output;
            EXPECT_EQ(entriesOf(dir + "/site/Boreholes").size(), 4u);
        }
        else
        {
            EXPECT_EQ(child.output.substr(0, child.output.find('\n')), "refused changed") << child.output;
            EXPECT_NE(child.output.find(c.told), std::string::npos) << child.output;
        }
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    }
}

TEST(BoundedSave, AJournalThatClaimsHugeFilesIsNotSettledAndTheOpenGoesOn)
{
    // A staged journal of this format beside files of the sizes it claims:
    // a replaced file, a new file, a file to remove and a project file
    // larger than any a save writes. No file is read or changed, the open
    // says the journal cannot be settled and shows what it can.
    const std::string token = "0123456789abcdef";
    const std::string scratch = "/site/Boreholes/." + token + ".new";
    const std::string hash = hex16(1);
    const std::string huge = std::to_string(kHuge);
    const std::string head = "orvex save journal 3\ntoken " + token +
                             "\nsaver elsewhere 12 1700000000\nproject site.orvw\n";
    struct Case
    {
        const char* what;
        std::string journal;
        std::vector<std::pair<std::string, long long>> files;  // grown to the size (made where missing)
    };
    const std::vector<Case> cases = {
        {"a replaced file",
         head + "move B B1.bhf " + huge + " " + hash + " 5\nplanned\nnew 100 " + hash + " 6\nproject-new 100 " + hash +
             " 7\nstaged\n",
         {{"/site/Boreholes/B1.bhf", kHuge}}},
        {"a new file",
         head + "move B B9.bhf -\nplanned\nnew " + huge + " " + hash + " 6\nproject-new 100 " + hash + " 7\nstaged\n",
         {{scratch + "/.B9.bhf." + token + ".tmp", kHuge}}},
        {"a file to remove",
         head + "move B B1.bhf -\nremove B B3.bhf " + huge + " " + hash + " 5\nplanned\nnew 100 " + hash +
             " 6\nproject-new 100 " + hash + " 7\nstaged\n",
         {{"/site/Boreholes/B3.bhf", kHuge}}},
        {"a project file",
         head + "planned\nproject-new " + std::to_string(2LL << 30) + " " + hash + " 7\nstaged\n",
         {{"/.site.orvw." + token + ".tmp", 2LL << 30}}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("bounded_journal_" + std::to_string(n++));
        saveOld(dir);
        fs::create_directories(dir + scratch);
        for (const auto& [file, size] : c.files)
        {
            if (!fs::exists(dir + file))
                writeText(dir + file, "");
            growTo(dir + file, size);
        }
        writeText(dir + "/.site.orvw.journal", c.journal);
        const auto before = sizesUnder(dir);
        const ChildResult child = runInChild([&dir] {
            FileProject p;
            if (!p.load(wx(dir + "/site.orvw")))
                return std::string("not opened");
            return std::to_string(p.objects.crossSections.size()) + " sections\n" + p.recoveryNotice;
        });
        ASSERT_TRUE(child.completed) << child.output;
        EXPECT_LT(child.peakIncreaseKb, 256 * 1024) << child.output;
        EXPECT_EQ(child.output.substr(0, child.output.find('\n')), "3 sections") << child.output;
        EXPECT_NE(child.output.find("no save journal this program can settle: line"), std::string::npos)
            << child.output;
        EXPECT_NE(child.output.find("records a file larger than any file a save of this program writes"),
                  std::string::npos)
            << child.output;
        EXPECT_EQ(sizesUnder(dir), before);
    }
}

// AddressSanitizer ends a process whose allocation fails.
#if !defined(__SANITIZE_ADDRESS__)
TEST(BoundedSave, AJournalThatDoesNotFitInTheMemoryLeftIsNotSettledAndTheOpenGoesOn)
{
    // A journal of a save of a million files (20 MB) is read whole, but
    // what its lines become does not fit in the 64 MB left to the child:
    // the recovery says that it cannot be settled and why, changes
    // nothing, and the project opens.
    const std::string dir = folder("bounded_journal_memory");
    saveOld(dir);
    std::string journal = "orvex save journal 3\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\n"
                          "project site.orvw\n";
    char line[64];
    for (int i = 0; i < 1000000; ++i)
        journal.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "move B B%07d.bhf -\n", i)));
    journal += "planned\n";
    writeText(dir + "/.site.orvw.journal", journal);
    const auto before = sizesUnder(dir);
    const ChildResult child = runInChild([&dir] {
        if (!limitAddressSpace(64LL << 20))
            return std::string("no limit");
        FileProject p;
        if (!p.load(wx(dir + "/site.orvw")))
            return std::string("not opened");
        return std::to_string(p.objects.crossSections.size()) + " sections\n" + p.recoveryNotice;
    });
    ASSERT_TRUE(child.completed) << child.output;
    EXPECT_EQ(child.output.substr(0, child.output.find('\n')), "3 sections") << child.output;
    EXPECT_NE(child.output.find("was interrupted, and it cannot be settled: there is not enough memory to settle it"),
              std::string::npos)
        << child.output;
    EXPECT_EQ(sizesUnder(dir), before);
}
#endif
