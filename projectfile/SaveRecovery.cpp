// Settling a save left behind: the journal read and checked against the
// files on disk, then the save finished or undone, or, in doubt, nothing
// changed and the user told.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <unistd.h>

#include "projectfile/CompanionFiles.h"
#include "projectfile/SaveFolder.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"

namespace SaveJournal
{
namespace
{

enum class Seen
{
    Absent,
    New,      // the file the save wrote
    Old,      // the file the save replaced
    Foreign   // anything else: another file, a link, a FIFO, a folder
};

Seen see(const Folder& folder, const std::string& name, const FileProof* fresh, const FileProof* old,
         const std::string& token)
{
    struct stat info;
    if (!folder.isOpen())
        return Seen::Absent;
    if (!folder.look(name, info))
        return errno == ENOENT || errno == ENOTDIR ? Seen::Absent : Seen::Foreign;
    if (fresh && folder.holds(name, *fresh, token, &info))
        return Seen::New;
    if (old && folder.holds(name, *old, token, &info))
        return Seen::Old;
    return Seen::Foreign;
}

// Whether the files at names a and b are one file under two names: the
// same inode, or, where the folder numbers files as it looks them up and
// has no second names, any two files (the caller knows both hold the same
// bytes).
bool oneFile(const Folder& folder, const std::string& a, const Folder& other, const std::string& b,
             const std::string& token)
{
    struct stat x, y;
    return folder.look(a, x) && other.look(b, y) && (sameNode(x, y) || !folder.keepsInodes(a, token));
}

struct Step
{
    bool rename = false;
    const Folder* folder = nullptr;
    std::string from, to;
    int* count = nullptr;
    const Folder* dest = nullptr;  // the folder of to, when not folder
};

Settled act(const std::vector<Step>& steps, const SaveFolders& folders, std::string& reason)
{
    for (const Step& s : steps)
    {
        const Folder& dest = s.dest ? *s.dest : *s.folder;
        const bool ok = s.rename ? s.folder->renameTo(s.from, dest, s.to) : s.folder->unlink(s.from);
        if (!ok)
        {
            reason = s.rename ? failure("the file cannot be put in place:", dest.pathOf(s.to))
                              : failure("the file cannot be removed:", s.folder->pathOf(s.from));
            return Settled::Failed;
        }
        if (s.count)
            ++*s.count;
    }
    folders.syncCompanions();
    folders.project.sync();
    return Settled::Done;
}

// ----- the format before: names only, no proof of the companion files -----
struct LegacyMove
{
    char folder = 'B';
    std::string temporary, target, backup;
};
struct Legacy
{
    long long pid = 0;
    std::uint64_t size = 0, hash = 0;
    LegacyMove project;
    std::vector<LegacyMove> moves;
    std::vector<std::pair<char, std::string>> removals;
};

// A name of the journal, its escapes undone: a plain file name.
bool legacyName(const std::string& text, std::string& out)
{
    return unescape(text, out) && isPlainName(out);
}

bool digits(const std::string& text, std::size_t from, std::size_t to)
{
    if (from >= to)
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// ".<base>.<word><digits>_<digits>"
bool legacyScratch(const std::string& name, const char* word)
{
    const std::size_t under = name.rfind('_');
    const std::string marker = std::string(".") + word;
    if (name.size() < 2 || name[0] != '.' || under == std::string::npos || !digits(name, under + 1, name.size()))
        return false;
    const std::size_t at = name.rfind(marker, under);
    return at != std::string::npos && at > 0 && digits(name, at + marker.size(), under);
}

bool parseLegacy(const std::string& bytes, Legacy& journal)
{
    std::vector<std::vector<std::string>> lines;
    for (std::size_t i = 0; i < bytes.size();)
    {
        const std::size_t end = bytes.find('\n', i);
        if (end == std::string::npos)
            return false;
        std::vector<std::string> f;
        std::size_t a = i;
        while (true)
        {
            const std::size_t b = bytes.find(' ', a);
            if (b == std::string::npos || b > end)
            {
                f.push_back(bytes.substr(a, end - a));
                break;
            }
            f.push_back(bytes.substr(a, b - a));
            a = b + 1;
        }
        lines.push_back(std::move(f));
        i = end + 1;
    }
    if (lines.size() < 4 || lines.front() != std::vector<std::string>{"orvex", "save", "journal", "1"} ||
        lines.back() != std::vector<std::string>{"end"})
        return false;
    const auto move = [](const std::vector<std::string>& f, std::size_t first, char folder, LegacyMove& m) {
        m.folder = folder;
        return legacyName(f[first], m.temporary) && legacyName(f[first + 1], m.target) &&
               legacyName(f[first + 2], m.backup) && legacyScratch(m.temporary, "tmp") &&
               legacyScratch(m.backup, "bak") &&
               (folder == 'P' || endsWith(m.target, folder == 'B' ? ".bhf" : ".csf"));
    };
    bool pid = false, project = false;
    for (std::size_t k = 1; k + 1 < lines.size(); ++k)
    {
        const std::vector<std::string>& f = lines[k];
        if (f.size() == 2 && f[0] == "pid" && !pid && digits(f[1], 0, f[1].size()) && f[1].size() < 19)
        {
            journal.pid = std::atoll(f[1].c_str());
            pid = true;
        }
        else if (f.size() == 6 && f[0] == "project" && !project && digits(f[1], 0, f[1].size()) &&
                 f[1].size() < 20 && f[2].size() == 16 && move(f, 3, 'P', journal.project))
        {
            journal.size = std::strtoull(f[1].c_str(), nullptr, 10);
            for (const char c : f[2])
                if (!std::isxdigit(static_cast<unsigned char>(c)))
                    return false;
            journal.hash = std::strtoull(f[2].c_str(), nullptr, 16);
            project = true;
        }
        else if (f.size() == 5 && f[0] == "move" && (f[1] == "B" || f[1] == "C"))
        {
            LegacyMove m;
            if (!move(f, 2, f[1][0], m))
                return false;
            journal.moves.push_back(std::move(m));
        }
        else if (f.size() == 3 && f[0] == "remove" && (f[1] == "B" || f[1] == "C"))
        {
            std::string name;
            if (!legacyName(f[2], name) || !endsWith(name, f[1] == "B" ? ".bhf" : ".csf"))
                return false;
            journal.removals.emplace_back(f[1][0], name);
        }
        else
            return false;
    }
    return pid && project;
}

// What stands at name: 0 nothing, 1 a regular file, 2 anything else.
int kindAt(const Folder& folder, const std::string& name, struct stat& info)
{
    if (!folder.isOpen() || !folder.look(name, info))
        return folder.isOpen() && errno != ENOENT ? 2 : 0;
    return S_ISREG(info.st_mode) ? 1 : 2;
}

// Whether name is the scratch name the earlier version gave a file of
// target in a save by process pid: ".<target, cut to 200 bytes>.<word>
// <pid>_<n>". Only such files are that save's own.
bool ownScratch(const std::string& name, const std::string& target, const char* word, long long pid)
{
    const std::string stem = "." + target.substr(0, 200) + "." + word + std::to_string(pid) + "_";
    return name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
           digits(name, stem.size(), name.size());
}

// A journal of the format before carries no proof of its companion files,
// only their names: the save's own scratch files are those named after
// their target and the saver's process. Only those are put back or taken
// away, and only where the files stand as that save leaves them; a
// scratch-named file is never put in place and no file of the journal's
// removals goes, as nothing shows they are the save's. What is left on disk
// for that reason is listed in left.
//
// The earlier save put every companion file in place before its project
// file, and its project file by renaming its temporary: a project file of
// the journal's hash without that temporary beside it is the save finished,
// and then only backups are left to take away. Otherwise the save is undone
// when its project file's temporary is still there; when it is not, the
// project file changed since or an undo ran to its end, and which, the
// journal cannot tell.
Settled settleLegacy(const Legacy& journal, const SaveFolders& folders, bool matches, bool& committed, Tally& tally,
                     std::string& reason, std::vector<std::string>& left)
{
    std::vector<Step> steps;
    const auto doubt = [&](const Folder& f, const std::string& name, const std::string& what) {
        reason = "\"" + f.pathOf(name) + "\" " + what;
        return Settled::Doubt;
    };
    const auto own = [&journal](const LegacyMove& m) {
        return ownScratch(m.temporary, m.target, "tmp", journal.pid) &&
               ownScratch(m.backup, m.target, "bak", journal.pid);
    };
    const Folder& project = folders.project;
    struct stat t, k, x;
    const int pt = kindAt(project, journal.project.temporary, t);
    if (pt == 2)
        return doubt(project, journal.project.temporary, "is no regular file");
    const bool projectTemporary = pt == 1 && own(journal.project);
    committed = matches && !projectTemporary;
    if (committed)
    {
        if (pt == 1)
            left.push_back(project.pathOf(journal.project.temporary));
        std::set<std::pair<char, std::string>> targets;
        for (const LegacyMove& m : journal.moves)
        {
            const Folder& f = folders.of(m.folder);
            targets.insert({m.folder, m.target});
            const int kt = kindAt(f, m.temporary, t), kk = kindAt(f, m.backup, k), kx = kindAt(f, m.target, x);
            if (kt == 2 || kk == 2 || kx == 2)
                return doubt(f, kt == 2 ? m.temporary : kk == 2 ? m.backup : m.target, "is no regular file");
            if (kt != 0)
                left.push_back(f.pathOf(m.temporary));
            // The backup goes while the new file stands in place of it.
            if (kk == 1 && own(m) && kx == 1 && !sameNode(k, x))
                steps.push_back({false, &f, m.backup, "", nullptr});
            else if (kk != 0)
                left.push_back(f.pathOf(m.backup));
        }
        for (const auto& [folder, name] : journal.removals)
        {
            struct stat r;
            const Folder& f = folders.of(folder);
            if (!targets.count({folder, name}) && kindAt(f, name, r) != 0)
                left.push_back(f.pathOf(name));
        }
        return act(steps, folders, reason);
    }
    if (!projectTemporary)
    {
        for (const LegacyMove& m : journal.moves)
        {
            const Folder& f = folders.of(m.folder);
            for (const std::string* name : {&m.temporary, &m.backup, &m.target})
                if (kindAt(f, *name, t) != 0)
                    return doubt(f, *name,
                                 "is there, and the project file is not the one that save wrote: whether the save "
                                 "was undone, or finished and the project file changed since, its journal cannot "
                                 "tell");
        }
        return Settled::Done;
    }
    for (const LegacyMove& m : journal.moves)
    {
        const Folder& f = folders.of(m.folder);
        if (!own(m))
            return doubt(f, m.temporary,
                         "and \"" + m.backup + "\" are not named as that save named the files of \"" + m.target + "\"");
        const int kt = kindAt(f, m.temporary, t), kk = kindAt(f, m.backup, k), kx = kindAt(f, m.target, x);
        if (kt == 2 || kk == 2 || kx == 2)
            return doubt(f, kt == 2 ? m.temporary : kk == 2 ? m.backup : m.target, "is no regular file");
        const bool same = kk == 1 && kx == 1 && sameNode(k, x);
        if (kk == 1 && kx == 1 && !same && kt == 1)
            return doubt(f, m.target, "is neither the file its backup was made from nor the new file");
        if (same)
            steps.push_back({false, &f, m.backup, "", nullptr});  // not replaced yet
        else if (kk == 1)
            steps.push_back({true, &f, m.backup, m.target, &tally.putBack});
        if (kt == 1)
            steps.push_back({false, &f, m.temporary, "", nullptr});
        else if (kk == 0 && kx == 1)
            left.push_back(f.pathOf(m.target));  // the new file, or the old one put back already
    }
    steps.push_back({false, &project, journal.project.temporary, "", nullptr});
    return act(steps, folders, reason);
}

// The files a journal of the format before left on disk, for the user.
std::string unproven(const std::vector<std::string>& left)
{
    if (left.empty())
        return std::string();
    const std::size_t shown = std::min<std::size_t>(left.size(), 20);
    std::string out = " Its journal, written by an earlier version of this program, cannot show that these files are "
                      "that save's own, so they were left as they are: ";
    for (std::size_t i = 0; i < shown; ++i)
        out += (i ? ", \"" : "\"") + left[i] + "\"";
    if (left.size() > shown)
        out += " and " + std::to_string(left.size() - shown) + " more";
    return out + ". Look at them, and remove those that are not needed.";
}

std::string what(const Tally& t)
{
    std::string out;
    const auto add = [&out](int n, const char* one, const char* many) {
        if (n <= 0)
            return;
        out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(t.putInPlace, "file put in place", "files put in place");
    add(t.putBack, "replaced file put back", "replaced files put back");
    add(t.removed, "file removed", "files removed");
    add(t.kept, "file of a deleted object kept, as it changed since", "files of deleted objects kept, as they changed since");
    return out.empty() ? std::string() : " (" + out + ")";
}
} // namespace

namespace
{
// The files of the removals of a committed save that go: those that hold
// what the save planned to remove; one that changed since is kept (and
// counted). A removal that finds a new file of the save is that file under
// another spelling (a case-only rename where the folder folds case) and
// stays: the same inode as a new file where the folder keeps inode numbers,
// or, where it does not, a name that differs from a new file's only in case
// while the folder lists only one of the two spellings. Two names that
// differ otherwise are two files, whatever bytes they hold.
void removeGone(const Journal& journal, const SaveFolders& folders, std::vector<Step>& steps, Tally& tally)
{
    const std::string& token = journal.token;
    // The new files of the save, by inode and by their names as a folder
    // that folds case compares them, per folder.
    std::unordered_set<std::uint64_t> fresh[2];
    std::unordered_map<std::string, const std::string*> folded[2];
    for (const Move& m : journal.moves)
    {
        fresh[m.folder == 'B' ? 0 : 1].insert(m.fresh.inode);
        folded[m.folder == 'B' ? 0 : 1].emplace(CompanionFiles::foldedCase(m.target), &m.target);
    }
    for (const Removal& r : journal.removals)
    {
        const Folder& f = folders.of(r.folder);
        struct stat info;
        if (!f.isOpen() || !f.look(r.name, info))
            continue;
        const int k = r.folder == 'B' ? 0 : 1;
        if (fresh[k].count(static_cast<std::uint64_t>(info.st_ino)) && f.keepsInodes(r.name, token))
            continue;
        const auto other = folded[k].find(CompanionFiles::foldedCase(r.name));
        if (other != folded[k].end() && *other->second != r.name && !(f.lists(r.name) && f.lists(*other->second)))
            continue;
        if (f.holds(r.name, r.file, token, &info))
            steps.push_back({false, &f, r.name, "", &tally.removed});
        else
            ++tally.kept;
    }
}
} // namespace

Settled settle(const Journal& journal, const SaveFolders& folders, bool committed, Tally& tally, std::string& reason)
{
    std::vector<Step> steps;
    const auto doubt = [&](const Folder& f, const std::string& name, const char* what) {
        reason = "\"" + f.pathOf(name) + "\" " + what;
        return Settled::Doubt;
    };
    const Folder& project = folders.project;
    const std::string projectTemporary = temporaryName(journal.projectTarget, journal.token);
    struct stat info;
    if (!journal.staged)
    {
        // Cut short while its files were written: nothing was replaced yet,
        // and the only files of the save are its temporaries and backups,
        // each named with its token (a backup is a second name of the file
        // in place, or a copy of it).
        const auto temporary = [&](const Folder& f, const std::string& name) {
            if (!f.isOpen() || !f.look(name, info))
                return true;
            if (!S_ISREG(info.st_mode))
                return false;
            steps.push_back({false, &f, name, "", nullptr});
            return true;
        };
        if (!temporary(project, projectTemporary))
            return doubt(project, projectTemporary, "is no regular file");
        for (const Move& m : journal.moves)
        {
            const Folder& n = folders.newOf(m.folder, m.target);
            const Folder& k = folders.oldOf(m.folder, m.target);
            if (!temporary(n, temporaryName(m.target, journal.token)))
                return doubt(n, temporaryName(m.target, journal.token), "is no regular file");
            if (!temporary(k, backupName(m.target, journal.token)))
                return doubt(k, backupName(m.target, journal.token), "is no regular file");
        }
        return act(steps, folders, reason);
    }

    const std::string& token = journal.token;
    const Seen pt = see(project, projectTemporary, &journal.project, nullptr, token);
    // Committed with the new project file under both names: it went in by
    // a second name (link), and the first one was still to go.
    const bool secondName =
        pt == Seen::New && committed && oneFile(project, journal.projectTarget, project, projectTemporary, token);
    if (pt == Seen::Foreign || (pt == Seen::New && committed && !secondName))
        return doubt(project, projectTemporary, "is not the file the save wrote");
    if (pt == Seen::New)
        steps.push_back({false, &project, projectTemporary, "", nullptr});
    for (const Move& m : journal.moves)
    {
        const Folder& f = folders.of(m.folder);
        const Folder& nf = folders.newOf(m.folder, m.target);
        const Folder& kf = folders.oldOf(m.folder, m.target);
        const FileProof* old = m.old.present ? &m.old : nullptr;
        // The backup: the replaced file under a second name, or its copy.
        const FileProof* kept = m.backup.present ? &m.backup : old;
        const std::string temporary = temporaryName(m.target, journal.token);
        const std::string backup = backupName(m.target, journal.token);
        Seen x = see(f, m.target, &m.fresh, old, token);
        // A copy put back by an undo cut short is the replaced file again.
        if (x == Seen::Foreign && old && kept != old && f.holds(m.target, *kept, token))
            x = Seen::Old;
        const Seen t = see(nf, temporary, &m.fresh, nullptr, token);
        const Seen k = see(kf, backup, nullptr, kept, token);
        if (t == Seen::Foreign)
            return doubt(nf, temporary, "is not the file the save wrote");
        if (k == Seen::Foreign)
            return doubt(kf, backup, "is not the file the save replaced");
        if (x == Seen::Foreign && !(!committed && !old && t == Seen::New && k == Seen::Absent))
            return doubt(f, m.target, "is neither the file the save wrote nor the one it replaced");
        // Both names of the new file: one save placed it by a second name
        // (link) and was cut short before the first one went.
        if (x == Seen::New && t == Seen::New && !oneFile(f, m.target, nf, temporary, token))
            return doubt(nf, temporary, "is the file in place as well");
        if (committed)
        {
            if (x != Seen::New)
            {
                if (t != Seen::New)
                    return doubt(f, m.target, "is not the file the save wrote, and the new file is gone");
                steps.push_back({true, &nf, temporary, m.target, &tally.putInPlace, &f});
            }
            else if (t == Seen::New)
                steps.push_back({false, &nf, temporary, "", nullptr});
            if (k == Seen::Old)
                steps.push_back({false, &kf, backup, "", nullptr});
            continue;
        }
        // Undone before the new file went in, where a file of another
        // program appeared meanwhile: that file stays.
        if (x == Seen::Foreign)
        {
            steps.push_back({false, &nf, temporary, "", nullptr});
            continue;
        }
        if (x == Seen::New || (x == Seen::Absent && old))
        {
            if (old && k != Seen::Old)
                return doubt(f, m.target, x == Seen::New ? "replaced a file whose backup is gone"
                                                          : "is gone, and so is the file it replaced");
            if (old)
                steps.push_back({true, &kf, backup, m.target, &tally.putBack, &f});
            else
                steps.push_back({false, &f, m.target, "", &tally.removed});
        }
        else if (k == Seen::Old)
            steps.push_back({false, &kf, backup, "", nullptr});
        if (t == Seen::New)
            steps.push_back({false, &nf, temporary, "", nullptr});
    }
    if (committed)
        removeGone(journal, folders, steps, tally);
    return act(steps, folders, reason);
}

Settled tidy(const Journal& journal, const SaveFolders& folders, Tally& tally, std::string& reason)
{
    // Every new file went in by a move that succeeded: no temporary is
    // left, and only the backups (told by their names, see the header) and
    // the files of the removals go.
    std::vector<Step> steps;
    for (const Move& m : journal.moves)
        if (m.old.present)
            steps.push_back({false, &folders.oldOf(m.folder, m.target), backupName(m.target, journal.token), "", nullptr});
    removeGone(journal, folders, steps, tally);
    return act(steps, folders, reason);
}

namespace
{
Outcome settleJournal(const std::string& projectPath, bool lockHeld, int waitMs)
{
    Outcome out;
    Places places;
    std::string reason;
    if (!placesOf(projectPath, places, reason))
        return out;
    Folder journalFolder;
    const std::string journalName = namePart(places.journalFile);
    struct stat info;
    if (!journalFolder.open(folderPart(places.journalFile), reason, nullptr, true))
        return out;
    if (!journalFolder.look(journalName, info))
    {
        // Nothing to settle. A lock file a killed save left goes, when no
        // one holds it; nothing is written.
        if (!lockHeld)
            Lock::removeLeftBehind(projectPath);
        return out;
    }

    const std::string project = "\"" + projectPath + "\"";
    const std::string journalText = "\"" + places.journalFile + "\"";
    const std::string inDoubt =
        " Nothing was changed: the project opens as it is on disk, which may mix the older and the newer save. "
        "Check its boreholes and cross sections, save it under a new name (Save as), and then remove " +
        journalText + ".";
    const auto refuse = [&](Outcome::Kind kind, const std::string& text) {
        out.kind = kind;
        out.message = text;
        return out;
    };

    Lock lock;
    if (!lockHeld)
    {
        std::string holder;
        switch (lock.take(projectPath, waitMs, holder, reason))
        {
        case Lock::Result::Held:
            break;
        case Lock::Result::Busy:
            return refuse(Outcome::Kind::Busy, "The project " + project + " is being saved right now by " + holder +
                                                   ". It was opened as it stood, without changing anything; open it "
                                                   "again when that save is done.");
        case Lock::Result::Failed:
            return refuse(Outcome::Kind::Refused, "A save of the project " + project +
                                                      " was interrupted, and it cannot be settled now: " + reason +
                                                      "." + inDoubt);
        }
    }
    // The save may have ended while the lock was awaited.
    if (!journalFolder.look(journalName, info))
        return out;
    std::string bytes;
    if (!journalFolder.read(journalName, bytes, info, reason, kJournalReadLimit))
        return refuse(Outcome::Kind::Refused, "An interrupted save of the project " + project + " left " + journalText +
                                                  ", which cannot be read: " + reason + "." + inDoubt);
    const std::uint64_t journalInode = static_cast<std::uint64_t>(info.st_ino);
    const auto removeJournal = [&]() {
        struct stat now;
        if (journalFolder.look(journalName, now) && static_cast<std::uint64_t>(now.st_ino) == journalInode &&
            !journalFolder.unlink(journalName))
        {
            reason = failure("the save journal cannot be removed:", places.journalFile);
            return false;
        }
        journalFolder.sync();
        return true;
    };

    Journal journal;
    Legacy legacy;
    std::string why;
    const bool current = parse(bytes, journal, why);
    const bool old = !current && parseLegacy(bytes, legacy);
    if (!current && !old)
    {
        if (journal.cutShortInPlan)
        {
            // Cut short before any file of the save was made: only the
            // journal is there.
            if (!removeJournal())
                return refuse(Outcome::Kind::Failed, "A save of the project " + project +
                                                         " was interrupted, and its journal cannot be removed: " +
                                                         reason + ".");
            return refuse(Outcome::Kind::Undone, "A save of the project " + project +
                                                     " was interrupted before it wrote any file; its journal was "
                                                     "removed. The project opens as it was saved before.");
        }
        return refuse(Outcome::Kind::Refused, "An interrupted save of the project " + project + " left " +
                                                  journalText + ", which is no save journal this program can settle: " +
                                                  why + "." + inDoubt);
    }
    std::string saver;
    if (current)
        saver = describeSaver(journal.host, journal.pid, journal.started);
    else
    {
        saver = "process " + std::to_string(legacy.pid) + " of an earlier version of this program";
        // The earlier version took no lock: a saver of it still running
        // here is told by its process, one that began before the journal
        // was written (its pid may be another process's by now).
        if (legacy.pid != static_cast<long long>(::getpid()) &&
            runsSince(legacy.pid, static_cast<long long>(info.st_mtime)))
            return refuse(Outcome::Kind::Busy, "The project " + project + " is being saved right now by " + saver +
                                                   ". It was opened as it stood, without changing anything; open "
                                                   "it again when that save is done.");
    }
    const std::string which = "The save of the project " + project + " that " + saver + " began";
    const std::string target = current ? journal.projectTarget : legacy.project.target;
    if (target != namePart(places.projectFile))
        return refuse(Outcome::Kind::Refused, which + " was interrupted, and its journal " + journalText +
                                                  " names another project file, \"" + target + "\"." + inDoubt);

    SaveFolders folders;
    if (!folders.open(places, why))
        return refuse(Outcome::Kind::Refused, which + " was interrupted, and it cannot be settled: " + why + "." +
                                                  inDoubt);
    bool committed = false;
    Tally tally;
    std::vector<std::string> left;
    Settled settled;
    if (current)
    {
        folders.openScratch(journal);
        committed = journal.staged && folders.project.holds(journal.projectTarget, journal.project, journal.token);
        settled = settle(journal, folders, committed, tally, why);
        folders.removeProbes(journal.token, true);
        if (settled == Settled::Done && !folders.removeScratch(journal.token, &why))
            settled = Settled::Failed;
    }
    else
    {
        // Read piece by piece, and only up to the size it should have.
        FileProof got;
        struct stat p;
        const bool matches = legacy.size <= kProjectFileLimit &&
                             folders.project.prove(legacy.project.target, got, p, why, legacy.size) ==
                                 Folder::Got::Read &&
                             got.size == legacy.size && got.hash == legacy.hash;
        settled = settleLegacy(legacy, folders, matches, committed, tally, why, left);
    }
    if (settled == Settled::Doubt)
        return refuse(Outcome::Kind::Refused, which + " was interrupted, and the files on disk are not those its "
                                                      "journal " + journalText + " describes: " + why + "." + inDoubt);
    // The whole journal a save writes anew where its journal cannot be
    // appended to (named with the journal's token), when a kill left it.
    if (settled == Settled::Done && current)
    {
        const std::string whole = temporaryName(journalName, journal.token);
        if (journalFolder.look(whole, info) && S_ISREG(info.st_mode) && !journalFolder.unlink(whole))
        {
            settled = Settled::Failed;
            why = failure("the file cannot be removed:", journalFolder.pathOf(whole));
        }
    }
    if (settled == Settled::Failed || !removeJournal())
        return refuse(Outcome::Kind::Failed,
                      which + " was interrupted, and settling it stopped part-way: " +
                          (settled == Settled::Failed ? why : reason) + what(tally) +
                          ". What was done stays; the project opens as it is on disk. Open it again once the "
                          "folder can be written, to finish settling that save.");
    out.leftUnproven = !left.empty();
    if (committed)
        return refuse(Outcome::Kind::Completed,
                      which + " was interrupted after the project file was written, and it was finished" + what(tally) +
                          ". The project opens as that save left it." + unproven(left));
    return refuse(Outcome::Kind::Undone, which + " was interrupted before it was complete, and it was undone" +
                                             what(tally) +
                                             ". The project opens as it was saved before; changes of that save must "
                                             "be made and saved again." +
                                             unproven(left));
}
} // namespace

Outcome recover(const std::string& projectPath, bool lockHeld, int waitMs)
{
    try
    {
        return settleJournal(projectPath, lockHeld, waitMs);
    }
    catch (const std::bad_alloc&)
    {
        // Every file is read with a bound, but a journal of many files is
        // held whole: where even that does not fit, the save stays to be
        // settled, as one that cannot be settled now.
        Outcome out;
        out.kind = Outcome::Kind::Failed;
        out.message = "A save of the project \"" + projectPath +
                      "\" was interrupted, and it cannot be settled: there is not enough memory to settle it. "
                      "Whatever was done stays; the project opens as it is on disk, which may mix the older and "
                      "the newer save. Open it again when more memory is free, to settle that save.";
        return out;
    }
}
} // namespace SaveJournal
