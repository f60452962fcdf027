// Settling a save left behind: the journal read and checked against the
// files on disk, then the save finished or undone, or, in doubt, nothing
// changed and the user told.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>
#include <optional>
#include <set>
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
// another spelling (a rename the folder takes for the same name: "B1" to
// "b1", or "ΓΕΩΣ" to "γεως" on exFAT, whose table folds both sigmas) and
// stays. The folder tells, not a table of letters: the same inode as a new
// file where the folder keeps inode numbers; else a name the folder does
// not list as it is spelt while a look-up by it finds a file (another
// spelling of a file listed under another name), or a listed name where a
// new file of the save is itself found under a spelling the folder does
// not list (a folder that kept the old spelling when the new file was
// renamed over it). Two names the folder lists are two files, whatever
// bytes they hold.
void removeGone(const Journal& journal, const SaveFolders& folders, std::vector<Step>& steps, Tally& tally)
{
    const std::string& token = journal.token;
    // Per folder: the new files of the save by inode, and whether one of
    // them is found under a spelling the folder does not list.
    std::unordered_set<std::uint64_t> fresh[2];
    std::set<std::string> listed[2];
    bool looked[2] = {false, false};
    bool unlistedNew[2] = {false, false};
    const auto list = [&](int k) {
        if (looked[k])
            return;
        looked[k] = true;
        const Folder& f = k == 0 ? folders.boreholes : folders.sections;
        listed[k] = f.entries();
        struct stat info;
        for (const Move& m : journal.moves)
            if ((m.folder == 'B' ? 0 : 1) == k && !listed[k].count(m.target) && f.look(m.target, info))
                unlistedNew[k] = true;
    };
    for (const Move& m : journal.moves)
        fresh[m.folder == 'B' ? 0 : 1].insert(m.fresh.inode);
    for (const Removal& r : journal.removals)
    {
        const Folder& f = folders.of(r.folder);
        struct stat info;
        if (!f.isOpen() || !f.look(r.name, info))
            continue;
        const int k = r.folder == 'B' ? 0 : 1;
        if (fresh[k].count(static_cast<std::uint64_t>(info.st_ino)) && f.keepsInodes(r.name, token))
            continue;
        list(k);
        if (!listed[k].count(r.name) || unlistedNew[k])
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
        // A new file that holds the very bytes of the file it replaced (a
        // rename the folder takes for the same name, units unchanged) is
        // that file too, where the folder tells files by their bytes alone:
        // with its backup gone, an undo cut short put the backup back, and
        // what stands is the file the save replaced.
        const bool replacedBytes = x == Seen::New && old && k != Seen::Old && m.fresh.size == old->size &&
                                   m.fresh.hash == old->hash && !f.keepsInodes(m.target, token);
        if (replacedBytes)
        {
            // Nothing to put back.
        }
        else if (x == Seen::New || (x == Seen::Absent && old))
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
// One recovery: the journal found, the lock taken, the journal read and
// parsed, its save settled, its leftovers removed and the user told, each
// a step of its own. A step that ends the recovery gives its outcome.
class Recovery
{
public:
    Recovery(const std::string& projectPath, bool lockHeld, Settler by)
        : m_path(projectPath), m_lockHeld(lockHeld), m_by(by), m_project("\"" + projectPath + "\"")
    {
    }

    Outcome run(int waitMs);

private:
    // The journal beside the project file: false when there is none (or
    // its folder cannot be opened), and nothing is to be settled.
    bool findJournal();
    // The project's lock, unless the caller holds it: an outcome when it
    // cannot be had.
    std::optional<Outcome> takeLock(int waitMs);
    // The journal's bytes: an outcome when they cannot be read.
    std::optional<Outcome> readJournal();
    // The journal parsed, as this format or the format before: an outcome
    // where it is neither (a journal cut short inside its plan is removed
    // here), names another project file or its saver still runs.
    std::optional<Outcome> parseJournal();
    // The save finished or undone from the files on disk; then what the
    // save left beside its files (its own folders, its whole journal
    // written anew) goes.
    Settled settleSave();
    // The journal goes, once what it names is settled.
    bool removeJournal();
    // The save's own folders that earlier saves left empty, in both
    // companion folders: taking the lock first when the caller does not
    // hold it and none was taken.
    void removeEmptyFolders();
    // What the recovery did, for the user.
    Outcome told(Settled settled);

    Outcome say(Outcome::Kind kind, const std::string& text) const;
    bool opening() const { return m_by == Settler::Open; }
    // The end of a message where nothing was changed: what the user may do.
    std::string inDoubt() const;
    // A message that ends the open's or the save's words (a save's reason
    // is followed by a full stop of the window's).
    std::string ending(const std::string& text) const { return opening() ? text + "." : text; }

    const std::string& m_path;
    const bool m_lockHeld;
    const Settler m_by;
    const std::string m_project;
    Places m_places;
    Folder m_journalFolder;
    std::string m_journalName;
    std::string m_journalText;
    struct stat m_info = {};
    std::uint64_t m_journalInode = 0;
    Lock m_lock;
    std::string m_bytes;
    Journal m_journal;
    Legacy m_legacy;
    bool m_current = false;
    std::string m_which;
    SaveFolders m_folders;
    bool m_foldersOpen = false;
    bool m_committed = false;
    Tally m_tally;
    std::vector<std::string> m_left;
    std::string m_why;
};

Outcome Recovery::say(Outcome::Kind kind, const std::string& text) const
{
    Outcome out;
    out.kind = kind;
    out.message = text;
    return out;
}

std::string Recovery::inDoubt() const
{
    if (opening())
        return " Nothing was changed: the project opens as it is on disk, which may mix the older and the newer "
               "save. Check its boreholes and cross sections, save it under a new name (Save as), and then remove " +
               m_journalText + ".";
    return " Nothing was changed, and this save was not made: the files on disk may mix the older and the newer "
           "save. Save the project under a new name (Save as), check its boreholes and cross sections there, and "
           "then remove " + m_journalText;
}

bool Recovery::findJournal()
{
    std::string reason;
    if (!placesOf(m_path, m_places, reason))
        return false;
    m_journalName = namePart(m_places.journalFile);
    m_journalText = "\"" + m_places.journalFile + "\"";
    return m_journalFolder.open(folderPart(m_places.journalFile), reason, nullptr, true) &&
           m_journalFolder.look(m_journalName, m_info);
}

std::optional<Outcome> Recovery::takeLock(int waitMs)
{
    if (m_lockHeld)
        return std::nullopt;
    std::string holder, reason;
    switch (m_lock.take(m_path, waitMs, holder, reason))
    {
    case Lock::Result::Held:
        return std::nullopt;
    case Lock::Result::Busy:
        return say(Outcome::Kind::Busy, "The project " + m_project + " is being saved right now by " + holder +
                                            ". It was opened as it stood, without changing anything; open it again "
                                            "when that save is done.");
    case Lock::Result::Failed:
        break;
    }
    return say(Outcome::Kind::Refused, "A save of the project " + m_project +
                                           " was interrupted, and it cannot be settled now: " + reason + "." +
                                           inDoubt());
}

std::optional<Outcome> Recovery::readJournal()
{
    std::string reason;
    if (!m_journalFolder.read(m_journalName, m_bytes, m_info, reason, kJournalReadLimit))
        return say(Outcome::Kind::Refused, "An interrupted save of the project " + m_project + " left " +
                                               m_journalText + ", which cannot be read: " + reason + "." + inDoubt());
    m_journalInode = static_cast<std::uint64_t>(m_info.st_ino);
    return std::nullopt;
}

std::optional<Outcome> Recovery::parseJournal()
{
    std::string why;
    m_current = parse(m_bytes, m_journal, why);
    const bool old = !m_current && parseLegacy(m_bytes, m_legacy);
    if (!m_current && !old)
    {
        if (!m_journal.cutShortInPlan)
            return say(Outcome::Kind::Refused, "An interrupted save of the project " + m_project + " left " +
                                                   m_journalText +
                                                   ", which is no save journal this program can settle: " + why +
                                                   "." + inDoubt());
        // Cut short (or never written, its bytes NUL) before the plan
        // reached the disk, which it does before any other file of the
        // save is made: only the journal is there.
        if (!removeJournal())
            return say(Outcome::Kind::Failed,
                       ending("A save of the project " + m_project + " was interrupted, and its journal cannot be "
                              "removed: " + m_why + (opening() ? ". The project opens as it was saved before" :
                                                                 "; this save was not made")));
        return say(Outcome::Kind::Undone,
                   "A save of the project " + m_project + " was interrupted before it wrote any file; its journal " +
                       (opening() ? "was removed. The project opens as it was saved before."
                                  : "was removed, and this save was made."));
    }
    std::string saver;
    if (m_current)
        saver = describeSaver(m_journal.host, m_journal.pid, m_journal.started);
    else
    {
        saver = "process " + std::to_string(m_legacy.pid) + " of an earlier version of this program";
        // The earlier version took no lock: a saver of it still running
        // here is told by its process, one that began before the journal
        // was written (its pid may be another process's by now).
        if (m_legacy.pid != static_cast<long long>(::getpid()) &&
            runsSince(m_legacy.pid, static_cast<long long>(m_info.st_mtime)))
            return say(Outcome::Kind::Busy,
                       "The project " + m_project + " is being saved right now by " + saver +
                           (opening() ? ". It was opened as it stood, without changing anything; open it again when "
                                        "that save is done."
                                      : "; this save was not made. Save again when that save is done"));
    }
    m_which = "The save of the project " + m_project + " that " + saver + " began";
    const std::string target = m_current ? m_journal.projectTarget : m_legacy.project.target;
    if (target != namePart(m_places.projectFile))
        return say(Outcome::Kind::Refused, m_which + " was interrupted, and its journal " + m_journalText +
                                               " names another project file, \"" + target + "\"." + inDoubt());
    if (!m_folders.open(m_places, why))
        return say(Outcome::Kind::Refused,
                   m_which + " was interrupted, and it cannot be settled: " + why + "." + inDoubt());
    m_foldersOpen = true;
    return std::nullopt;
}

Settled Recovery::settleSave()
{
    Settled settled;
    if (m_current)
    {
        m_folders.openScratch(m_journal);
        m_committed =
            m_journal.staged && m_folders.project.holds(m_journal.projectTarget, m_journal.project, m_journal.token);
        settled = settle(m_journal, m_folders, m_committed, m_tally, m_why);
        m_folders.removeProbes(m_journal.token, true);
        if (settled == Settled::Done && !m_folders.removeScratch(m_journal.token, &m_why))
            settled = Settled::Failed;
    }
    else
    {
        // Read piece by piece, and only up to the size it should have.
        FileProof got;
        struct stat p;
        const bool matches = m_legacy.size <= kProjectFileLimit &&
                             m_folders.project.prove(m_legacy.project.target, got, p, m_why, m_legacy.size) ==
                                 Folder::Got::Read &&
                             got.size == m_legacy.size && got.hash == m_legacy.hash;
        settled = settleLegacy(m_legacy, m_folders, matches, m_committed, m_tally, m_why, m_left);
    }
    // The whole journal a save writes anew where its journal cannot be
    // appended to (named with the journal's token), when a kill left it.
    if (settled == Settled::Done && m_current)
    {
        const std::string whole = temporaryName(m_journalName, m_journal.token);
        struct stat info;
        if (m_journalFolder.look(whole, info) && S_ISREG(info.st_mode) && !m_journalFolder.unlink(whole))
        {
            settled = Settled::Failed;
            m_why = failure("the file cannot be removed:", m_journalFolder.pathOf(whole));
        }
    }
    return settled;
}

bool Recovery::removeJournal()
{
    // Only the journal that was read: one another save made since stays.
    struct stat now;
    if (m_journalFolder.look(m_journalName, now) && static_cast<std::uint64_t>(now.st_ino) == m_journalInode &&
        !m_journalFolder.unlink(m_journalName))
    {
        m_why = failure("the save journal cannot be removed:", m_places.journalFile);
        return false;
    }
    m_journalFolder.sync();
    return true;
}

void Recovery::removeEmptyFolders()
{
    // Only in the project's own data folder: the project's lock keeps out
    // its saves, not those of the folder's owner.
    if (!CompanionFiles::ownsDataFolder(m_path))
        return;
    if (!m_foldersOpen)
    {
        std::string why;
        if (m_places.dataFolder.empty() && !placesOf(m_path, m_places, why))
            return;
        if (!m_folders.open(m_places, why))
            return;
        m_foldersOpen = true;
    }
    const Folder* companions[] = {&m_folders.boreholes, &m_folders.sections};
    // A look first: the lock is taken only where there is something to
    // remove, so that an open of a project whose folders hold none of them
    // writes nothing.
    if (!m_lockHeld && !m_lock.held())
    {
        bool any = false;
        for (const Folder* f : companions)
            any = any || emptyOwnFolders(*f, false) > 0;
        std::string holder, reason;
        if (!any || m_lock.take(m_path, 0, holder, reason) != Lock::Result::Held)
            return;
    }
    for (const Folder* f : companions)
        emptyOwnFolders(*f, true);
}

Outcome Recovery::told(Settled settled)
{
    if (settled == Settled::Doubt)
        return say(Outcome::Kind::Refused, m_which + " was interrupted, and the files on disk are not those its "
                                                     "journal " + m_journalText + " describes: " + m_why + "." +
                                               inDoubt());
    if (settled == Settled::Failed || !removeJournal())
        return say(Outcome::Kind::Failed,
                   m_which + " was interrupted, and settling it stopped part-way: " + m_why + what(m_tally) +
                       (opening() ? ". What was done stays; the project opens as it is on disk. Open it again once "
                                    "the folder can be written, to finish settling that save."
                                  : ". What was done stays, and this save was not made; save again once the folder "
                                    "can be written, to finish settling that save first"));
    Outcome out;
    if (m_committed)
        out = say(Outcome::Kind::Completed,
                  m_which + " was interrupted after the project file was written, and it was finished" +
                      what(m_tally) +
                      (opening() ? ". The project opens as that save left it." : " before this save was made.") +
                      unproven(m_left));
    else
        out = say(Outcome::Kind::Undone,
                  m_which + " was interrupted before it was complete, and it was undone" + what(m_tally) +
                      (opening() ? ". The project opens as it was saved before; changes of that save must be made "
                                   "and saved again."
                                 : " before this save was made; changes that only that save held must be made and "
                                   "saved again.") +
                      unproven(m_left));
    out.leftUnproven = !m_left.empty();
    return out;
}

Outcome Recovery::run(int waitMs)
{
    if (!findJournal())
    {
        // Nothing to settle. A lock file a killed save left goes, when no
        // one holds it, and so do empty folders of saves before.
        removeEmptyFolders();
        m_lock.release();
        if (!m_lockHeld)
            Lock::removeLeftBehind(m_path);
        return Outcome();
    }
    if (auto out = takeLock(waitMs))
        return *out;
    // The save may have ended while the lock was awaited.
    if (!m_journalFolder.look(m_journalName, m_info))
    {
        removeEmptyFolders();
        return Outcome();
    }
    if (auto out = readJournal())
        return *out;
    if (auto out = parseJournal())
    {
        if (out->settled())
            removeEmptyFolders();
        return *out;
    }
    const Outcome out = told(settleSave());
    if (out.settled())
        removeEmptyFolders();
    return out;
}

// What the user hears where memory ran out while the recovery ran.
Outcome outOfMemory(const std::string& projectPath, Settler by)
{
    Outcome out;
    out.kind = Outcome::Kind::Failed;
    out.message = "A save of the project \"" + projectPath +
                  "\" was interrupted, and it cannot be settled: there is not enough memory to settle it. " +
                  (by == Settler::Open
                       ? "Whatever was done stays; the project opens as it is on disk, which may mix the older and "
                         "the newer save. Open it again when more memory is free, to settle that save."
                       : "Whatever was done stays, and this save was not made; save again when more memory is free, "
                         "to settle that save first");
    return out;
}
} // namespace

Outcome recover(const std::string& projectPath, bool lockHeld, int waitMs, Settler by)
{
    try
    {
        Recovery recovery(projectPath, lockHeld, by);
        return recovery.run(waitMs);
    }
    catch (const std::bad_alloc&)
    {
        // Every file is read with a bound, but a journal of many files is
        // held whole: where even that does not fit, the save stays to be
        // settled, as one that cannot be settled now.
        return outOfMemory(projectPath, by);
    }
}
} // namespace SaveJournal
