// A project save's files put in place through its journal (SaveJournal.h),
// in four steps: the plan (what each new file replaces and what goes, each
// proven, and the questions to the user), the staging (the journal's plan,
// the new files and the backups, the staged record), the moves (the new
// files into place, the project file last) and the tidying.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

#include "model/MemoryBudget.h"
#include "model/files/FileNameRefusal.h"
#include "projectfile/CompanionFiles.h"
#include "projectfile/SaveFolder.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"

namespace SaveJournal
{
namespace
{
// The most bytes of replaced files a save keeps from its plan for their
// backups; beyond, a backup is read again.
constexpr std::size_t kKeptOldBytes = std::size_t(256) << 20;

// Why a file a save would replace is not: its read failed, or it holds
// more bytes than any file of its kind a save writes (so no file this
// program made, and none a save could keep as its backup).
std::string unreadable(const std::string& path, const std::string& why)
{
    return "the file \"" + path + "\" cannot be read: " + why;
}

// A file whose name its folder's file system does not take: write is the
// index of its write, path its target, error what the file system answered.
struct RefusedName
{
    std::size_t write = 0;
    std::string path;
    int error = 0;
};

// Why the save stops where folders do not take the names of files: each
// object, its file and what the file system answered.
std::string refusedNames(const std::vector<Write>& writes, const std::vector<RefusedName>& refused)
{
    const auto objectOf = [&writes](const RefusedName& r) {
        const std::string& object = writes[r.write].object;
        return object.empty() ? std::string("a file") : object;
    };
    if (refused.size() == 1)
    {
        const RefusedName& r = refused.front();
        return objectOf(r) + " cannot be saved here: " +
               FileNameRefusal::reason(folderPart(r.path), namePart(r.path), r.error) +
               "; rename it, or save the project on another disk";
    }
    std::string list;
    for (std::size_t k = 0; k < refused.size() && k < 10; ++k)
        list += (k == 0 ? "" : ", ") + objectOf(refused[k]) + " (\"" + refused[k].path + "\": " +
                std::strerror(refused[k].error) + ")";
    if (refused.size() > 10)
        list += " and " + std::to_string(refused.size() - 10) + " more";
    return "the file system of the project's folder does not take the file names of these boreholes and cross "
           "sections: " + list + "; rename them, or save the project on another disk";
}

std::string tooLarge(const std::string& path, std::uint64_t size, std::uint64_t limit)
{
    const auto [held, most] = MemoryBudget::describeBeside(size, limit);
    return "\"" + path + "\" holds " + held + ", more than the " + most +
           " that a file of the project's boreholes and cross sections may hold: it is no file of this program. "
           "Move it away, and save again";
}

// Why a file the save would write is not: it would hold more than a file
// of its kind may.
std::string wouldHold(const std::string& what, std::uint64_t size, std::uint64_t limit, const char* kind)
{
    const auto [held, most] = MemoryBudget::describeBeside(size, limit);
    return what + " would hold " + held + ", more than the " + most + " " + kind + " may hold";
}

// One save under way.
class Run
{
public:
    Run(const std::string& projectBytes, std::vector<Write>& writes, const std::vector<Remove>& removals,
        const ConfirmChanged& confirmChanged, std::string& reason)
        : m_projectBytes(projectBytes), m_writes(writes), m_removals(removals), m_confirm(confirmChanged),
          m_reason(reason)
    {
    }

    // What each new file replaces and what goes, each with its proof, and
    // the user's word where a file of another program would be replaced.
    // False when the save is refused (nothing was written).
    bool plan(const std::string& projectPath);
    // The journal's plan, the new files and the backups of the files they
    // replace, and the journal's staged record. False when the save was
    // abandoned: what it made is gone (or left for the next open to take
    // away, the reason says so).
    bool stage();
    // The new files into place, the project file last. False when the save
    // was undone (or, where even that failed, left for the next open).
    bool move();
    // What a save in place leaves to tidy: the backups, the files of its
    // removals, its folders and its journal; what is left, the next open or
    // save tidies.
    void tidy();

private:
    bool planReplaced(std::size_t i);
    bool proveReplaced(std::size_t i);
    // Refuses the save where the file at path that a write replaces is no
    // regular file or cannot be read (got says which, why how; info is what
    // the look at it found).
    bool notReplaced(Folder::Got got, const std::string& path, const std::string& why, const struct stat& info);
    // Keeps the bytes of the file write i replaces for its backup, within
    // kKeptOldBytes in all.
    void keepOld(std::size_t i, std::string& bytes);
    void planRemoval(const Remove& r);
    bool ask();
    bool stageFiles(std::string& why);
    bool keepBackup(std::size_t i, std::string& why);
    bool writeStaged(std::string& why);
    bool abandon(const std::string& why);
    bool undo(const std::string& failed);
    // write: the index of the companion file's write (none for the
    // project file).
    bool placeNew(const Folder& source, const std::string& temporary, const Folder& f, const std::string& target,
                  const FileProof& fresh, const std::size_t* write);
    // The content of write i, made once (and kept for its file from the
    // plan on where the plan needed it).
    std::string takeContent(std::size_t i);
    // Why the save stops where memory ran out, naming the file it was at.
    std::string outOfMemory() const;

    const std::string& m_projectBytes;
    std::vector<Write>& m_writes;
    const std::vector<Remove>& m_removals;
    const ConfirmChanged& m_confirm;
    std::string& m_reason;

    Places m_places;
    SaveFolders m_folders;
    Journal m_journal;
    std::string m_journalName;
    FileProof m_journalProof;
    // Per write: what stood at its target when it was planned, its content
    // once asked for, the replaced file's bytes as the plan read them (kept
    // up to kKeptOldBytes in all, for a backup where the folder has no hard
    // links), and whether that file is still to be read for its proof.
    std::vector<struct stat> m_replaced;
    std::vector<std::optional<std::string>> m_contents, m_olds;
    std::vector<char> m_unread;
    std::size_t m_oldBytes = 0;
    std::vector<std::string> m_changed, m_unknown;
    // The file the save is at, for a failure to take memory.
    std::string m_at;
    // The files the staging made, for an abandoned save to take away.
    std::vector<std::pair<const Folder*, std::string>> m_made;
    bool m_projectExists = false;
    struct stat m_projectInfo = {};
    std::string m_projectTemporary;
};

bool Run::plan(const std::string& projectPath)
{
    if (!placesOf(projectPath, m_places, m_reason) || !m_folders.open(m_places, m_reason))
        return false;
    for (const Write& w : m_writes)
        if (!m_folders.of(w.folder).isOpen())
        {
            m_reason = "the folder \"" + m_places.folderOf(w.folder) + "\" is missing";
            return false;
        }
    // A file the recovery of this save could not read back is not written.
    if (m_projectBytes.size() > kProjectFileLimit)
    {
        m_reason = wouldHold("the project file", m_projectBytes.size(), kProjectFileLimit, "a project file");
        return false;
    }
    m_journal.token = newToken();
    m_journal.host = hostName();
    m_journal.pid = static_cast<long long>(::getpid());
    m_journal.started = static_cast<long long>(std::time(nullptr));
    m_journal.projectTarget = namePart(m_places.projectFile);
    m_replaced.resize(m_writes.size());
    m_contents.resize(m_writes.size());
    m_olds.resize(m_writes.size());
    m_unread.assign(m_writes.size(), 0);
    try
    {
        for (std::size_t i = 0; i < m_writes.size(); ++i)
            if (!planReplaced(i))
                return false;
        for (const Remove& r : m_removals)
            planRemoval(r);
        if (!ask())
            return false;
        for (std::size_t i = 0; i < m_writes.size(); ++i)
            if (!proveReplaced(i))
                return false;
    }
    catch (const std::bad_alloc&)
    {
        // The changes stay in the project; the user hears which file did
        // not fit.
        m_reason = outOfMemory();
        return false;
    }
    return true;
}

std::string Run::outOfMemory() const
{
    return "there is not enough memory to save it" +
           (m_at.empty() ? std::string() : " (it stopped at the file \"" + m_at + "\")");
}

std::string Run::takeContent(std::size_t i)
{
    std::string bytes = m_contents[i] ? std::move(*m_contents[i]) : m_writes[i].bytes();
    m_contents[i].reset();
    return bytes;
}

bool Run::planReplaced(std::size_t i)
{
    const Write& w = m_writes[i];
    const Folder& f = m_folders.of(w.folder);
    const std::string path = f.pathOf(w.target);
    m_at = path;
    Move m;
    m.folder = w.folder;
    m.target = w.target;
    struct stat& info = m_replaced[i];
    // What the file should hold: what this program last read or wrote
    // there, or, for a file it never did, what the save would write (a file
    // that holds that loses nothing: another window saved the same units).
    std::uint64_t expectedSize = w.knownSize;
    const auto expect = [&](const struct stat& found) {
        if (!w.known)
            expectedSize = m_contents[i].emplace(w.bytes()).size();
        // The size alone tells a file that holds other bytes: it is read
        // for its proof only once the user lets it be replaced.
        return static_cast<std::uint64_t>(found.st_size) == expectedSize;
    };
    std::string bytes, why;
    const Folder::Got got = f.get(w.target, bytes, info, why, CompanionFiles::kFileLimit, expect);
    switch (got)
    {
    case Folder::Got::Missing:
        m_journal.moves.push_back(std::move(m));
        return true;
    case Folder::Got::NotRegular:
    case Folder::Got::Failed:
        return notReplaced(got, path, why, info);
    case Folder::Got::Unread:
        // Larger than the save can keep as its backup: no file of this
        // program, refused before the user is asked.
        if (static_cast<std::uint64_t>(info.st_size) > CompanionFiles::kFileLimit)
        {
            m_reason = tooLarge(path, static_cast<std::uint64_t>(info.st_size), CompanionFiles::kFileLimit);
            return false;
        }
        (w.known ? m_changed : m_unknown).push_back(path);
        m_unread[i] = 1;
        m.old.present = true;  // proven after the question
        m_journal.moves.push_back(std::move(m));
        return true;
    case Folder::Got::Read:
        break;
    }
    m.old = proofOf(bytes, info);
    const std::uint64_t expectedHash = w.known ? w.knownHash : hashOf(*m_contents[i]);
    if (m.old.size != expectedSize || m.old.hash != expectedHash)
        (w.known ? m_changed : m_unknown).push_back(path);
    keepOld(i, bytes);
    m_journal.moves.push_back(std::move(m));
    return true;
}

bool Run::notReplaced(Folder::Got got, const std::string& path, const std::string& why, const struct stat& info)
{
    const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
    if (got == Folder::Got::NotRegular)
        m_reason = "\"" + path + "\" cannot be replaced: it is no regular file";
    else if (size > CompanionFiles::kFileLimit)
        m_reason = tooLarge(path, size, CompanionFiles::kFileLimit);
    else
        m_reason = unreadable(path, why);
    return false;
}

void Run::keepOld(std::size_t i, std::string& bytes)
{
    if (m_oldBytes + bytes.size() > kKeptOldBytes)
        return;
    m_oldBytes += bytes.size();
    m_olds[i] = std::move(bytes);
}

bool Run::proveReplaced(std::size_t i)
{
    if (!m_unread[i])
        return true;
    // A file the user lets the save replace: its proof for the journal, and
    // its bytes for a backup where the folder has no hard links.
    Move& m = m_journal.moves[i];
    const Folder& f = m_folders.of(m.folder);
    m_at = f.pathOf(m.target);
    std::string bytes, why;
    const Folder::Got got = f.get(m.target, bytes, m_replaced[i], why, CompanionFiles::kFileLimit);
    switch (got)
    {
    case Folder::Got::Read:
    case Folder::Got::Unread:
        break;
    case Folder::Got::Missing:
        m.old = FileProof();
        return true;
    case Folder::Got::NotRegular:
    case Folder::Got::Failed:
        return notReplaced(got, m_at, why, m_replaced[i]);
    }
    m.old = proofOf(bytes, m_replaced[i]);
    m_unread[i] = 0;
    keepOld(i, bytes);
    return true;
}

void Run::planRemoval(const Remove& r)
{
    // A file another program changed since this program last saw it is
    // kept: told by its size alone where that differs, else by its hash,
    // read piece by piece. One that cannot be proven is kept too.
    const Folder& f = m_folders.of(r.folder);
    struct stat info;
    if (!f.isOpen() || !f.look(r.name, info) || !S_ISREG(info.st_mode))
        return;
    m_at = f.pathOf(r.name);
    const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
    if ((r.known && size != r.knownSize) || size > CompanionFiles::kFileLimit)
        return;
    Removal removal;
    removal.folder = r.folder;
    removal.name = r.name;
    std::string why;
    if (f.prove(r.name, removal.file, info, why, CompanionFiles::kFileLimit) != Folder::Got::Read ||
        (r.known && (removal.file.size != r.knownSize || removal.file.hash != r.knownHash)))
        return;
    m_journal.removals.push_back(std::move(removal));
}

bool Run::ask()
{
    if (m_changed.empty() && m_unknown.empty())
        return true;
    if (!m_confirm)
    {
        if (!m_changed.empty())
            m_reason = "\"" + m_changed.front() + "\" was changed on disk by another program since it was opened "
                                                  "or last saved here";
        else
            m_reason = "\"" + m_unknown.front() + "\" would be overwritten, but this project never read or wrote "
                                                  "it: another program may have put it there";
        return false;
    }
    if (!m_confirm(m_changed, m_unknown))
    {
        m_reason.clear();
        return false;
    }
    return true;
}

bool Run::abandon(const std::string& why)
{
    // Nothing was replaced: the files made go, the save's folders, then
    // the journal.
    m_reason = why;
    bool clean = true;
    for (const auto& [f, name] : m_made)
        clean = f->unlink(name) && clean;
    clean = clean && m_folders.removeScratch(m_journal.token);
    if (clean && m_folders.journal.unlink(m_journalName))
        return false;
    m_reason += "; its unfinished files are removed by the next open or save";
    return false;
}

bool Run::stage()
{
    // The plan reaches the disk before any file of the save is made.
    m_journalName = namePart(m_places.journalFile);
    if (!m_folders.journal.create(m_journalName, format(m_journal), nullptr, m_journalProof, m_reason))
    {
        m_reason = "the save journal \"" + m_places.journalFile + "\" cannot be made: " +
                   (errno == EEXIST ? std::string("something stands there already") : m_reason);
        return false;
    }
    m_folders.journal.sync();
    std::string why;
    if (!m_folders.makeScratch(m_journal, why))
        return abandon("the save's scratch folder cannot be made: " + why);
    try
    {
        if (!stageFiles(why))
            return abandon(why);
    }
    catch (const std::bad_alloc&)
    {
        return abandon(outOfMemory());
    }
    for (const Folder* f : {&m_folders.project, &m_folders.boreholes, &m_folders.sections})
        if (!f->flushFileSystem())
            return abandon(failure("the new files cannot be flushed to disk in", f->path()));
    if (!writeStaged(why))
        return abandon(why);
    return true;
}

bool Run::stageFiles(std::string& why)
{
    m_projectExists = m_folders.project.look(m_journal.projectTarget, m_projectInfo) && S_ISREG(m_projectInfo.st_mode);
    m_projectTemporary = temporaryName(m_journal.projectTarget, m_journal.token);
    m_at = m_places.projectFile;
    // The new files are flushed to disk together, before the journal says
    // they are there.
    std::string failed;
    if (!m_folders.project.create(m_projectTemporary, m_projectBytes, m_projectExists ? &m_projectInfo : nullptr,
                                  m_journal.project, failed, false))
    {
        why = "the project file \"" + m_places.projectFile + "\" cannot be written: " + failed;
        return false;
    }
    m_made.emplace_back(&m_folders.project, m_projectTemporary);
    // A name the folder does not take stops the save, once every other
    // name was tried (made empty after the first refusal), so that the user
    // hears of all of them at once.
    std::vector<RefusedName> refused;
    for (std::size_t i = 0; i < m_writes.size(); ++i)
    {
        Move& m = m_journal.moves[i];
        const Folder& n = m_folders.newOf(m.folder, m.target);
        const std::string temporary = temporaryName(m.target, m_journal.token);
        const std::string path = m_folders.of(m.folder).pathOf(m.target);
        m_at = path;
        const std::string bytes = refused.empty() ? takeContent(i) : std::string();
        if (bytes.size() > CompanionFiles::kFileLimit)
        {
            why = wouldHold("the file \"" + path + "\"", bytes.size(), CompanionFiles::kFileLimit,
                            "a file of a borehole or cross section");
            return false;
        }
        int error = 0;
        if (!n.create(temporary, bytes, m.old.present ? &m_replaced[i] : nullptr, m.fresh, failed, false, &error))
        {
            // The scratch name holds the target's name: a folder that does
            // not take it would not take the target's either.
            if (error != 0 && n.refusesName(error, m_journal.token))
            {
                refused.push_back({i, path, error});
                continue;
            }
            why = "the file \"" + path + "\" cannot be written: " + failed;
            return false;
        }
        m_made.emplace_back(&n, temporary);
        m_writes[i].written = m.fresh;
    }
    if (!refused.empty())
    {
        why = refusedNames(m_writes, refused);
        return false;
    }
    // Each file the save replaces is kept under its backup name before the
    // journal says the save is staged: a second name where the folder has
    // hard links, else a copy, flushed with the new files.
    for (std::size_t i = 0; i < m_writes.size(); ++i)
        if (m_journal.moves[i].old.present && !keepBackup(i, why))
            return false;
    return true;
}

bool Run::keepBackup(std::size_t i, std::string& why)
{
    Move& m = m_journal.moves[i];
    const Folder& f = m_folders.of(m.folder);
    const Folder& k = m_folders.oldOf(m.folder, m.target);
    const std::string backup = backupName(m.target, m_journal.token);
    const std::string path = f.pathOf(m.target);
    m_at = path;
    if (!f.hasNoLinks())
    {
        if (f.linkTo(m.target, k, backup))
        {
            m_made.emplace_back(&k, backup);
            struct stat info;
            // Its own inode where each name of a linked file has one.
            if (!k.look(backup, info) || !S_ISREG(info.st_mode))
            {
                why = failure("the old file cannot be kept while it is replaced:", path);
                return false;
            }
            m.backup = m.old;
            m.backup.inode = static_cast<std::uint64_t>(info.st_ino);
            m_olds[i].reset();
            return true;
        }
        const int error = errno;
        if (!m_folders.noteNoLinks(m.folder, error))
        {
            why = failure("the old file cannot be kept while it is replaced:", path);
            return false;
        }
    }
    std::string bytes, failed;
    struct stat info = m_replaced[i];
    if (m_olds[i])
    {
        bytes = std::move(*m_olds[i]);  // as the plan read and proved it
        m_olds[i].reset();
    }
    else
    {
        if (!f.read(m.target, bytes, info, failed, CompanionFiles::kFileLimit))
        {
            why = "the old file \"" + path + "\" cannot be kept while it is replaced: " + failed;
            return false;
        }
        // Told by its bytes alone: a folder without hard links numbers
        // files as it looks them up (see Folder::keepsInodes).
        if (bytes.size() != m.old.size || hashOf(bytes) != m.old.hash)
        {
            why = "\"" + path + "\" was changed by another program while the project was saved";
            return false;
        }
    }
    if (!k.create(backup, bytes, &info, m.backup, failed, false))
    {
        why = "the old file \"" + path + "\" cannot be kept while it is replaced: " + failed;
        return false;
    }
    m_made.emplace_back(&k, backup);
    return true;
}

bool Run::writeStaged(std::string& why)
{
    m_journal.staged = true;
    if (m_folders.journal.append(m_journalName, formatStaged(m_journal), m_journalProof, m_journal.token, why))
        return true;
    // A file system that writes a file only while it is made (fusefat
    // refuses every later write with EPERM): the whole journal, plan and
    // staged record, is made anew under a scratch name and renamed over the
    // plan.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOTSUP)
    {
        why = "the save journal cannot be written: " + why;
        return false;
    }
    const std::string whole = temporaryName(m_journalName, m_journal.token);
    FileProof proof;
    std::string failed;
    if (!m_folders.journal.create(whole, format(m_journal), nullptr, proof, failed))
    {
        why = "the save journal cannot be written: " + failed;
        return false;
    }
    if (!m_folders.journal.rename(whole, m_journalName))
    {
        why = failure("the save journal cannot be written:", m_places.journalFile);
        m_folders.journal.unlink(whole);
        return false;
    }
    m_folders.journal.sync();
    return true;
}

bool Run::undo(const std::string& failed)
{
    // failed is why (empty: the user stopped it, and there is nothing to
    // report unless the undo fails).
    Tally tally;
    std::string more;
    const Settled settled = settle(m_journal, m_folders, false, tally, more);
    m_folders.removeProbes(m_journal.token, false);
    if (settled == Settled::Done && m_folders.removeScratch(m_journal.token) &&
        m_folders.journal.unlink(m_journalName))
        m_reason = failed;
    else
        m_reason = (failed.empty() ? std::string("the save was stopped") : failed) + "; undoing the save failed too" +
                   (more.empty() ? std::string() : " (" + more + ")") +
                   ", the next open or save of the project settles it";
    return false;
}

bool Run::placeNew(const Folder& source, const std::string& temporary, const Folder& f, const std::string& target,
                   const FileProof& fresh, const std::size_t* write)
{
    // A target that had no file when the save was planned must have none
    // still: a file that appeared there is another program's, replaced only
    // when it holds this save's bytes or the user says so. False when the
    // save was undone (the reason says why; empty: the user said no).
    const Folder::Placed placed = f.renameNew(source, temporary, target);
    if (placed == Folder::Placed::Failed)
    {
        // A name the scratch name did not show refused (a file system that
        // refuses a name by its end, or a long name cut in its scratch
        // name).
        const int error = errno;
        if (write && f.refusesName(error, m_journal.token))
            return undo(refusedNames(m_writes, {{*write, f.pathOf(target), error}}));
        errno = error;
        return undo(failure("the file cannot be put in place:", f.pathOf(target)));
    }
    if (placed == Folder::Placed::Done)
        return true;
    const std::string path = f.pathOf(target);
    const FileProof there = f.proofOf(target, fresh.size);
    if (!there.present || there.size != fresh.size || there.hash != fresh.hash)
    {
        if (!m_confirm)
            return undo("\"" + path + "\" appeared while the project was saved: another program may have put it "
                        "there. It was left as it is, and the save was undone");
        if (!m_confirm({}, {path}))
            return undo(std::string());
    }
    if (!source.renameTo(temporary, f, target))
        return undo(failure("the file cannot be put in place:", path));
    return true;
}

bool Run::move()
{
    // A replaced file's backup stays until the project file is in place.
    for (std::size_t i = 0; i < m_journal.moves.size(); ++i)
    {
        const Move& m = m_journal.moves[i];
        const Folder& f = m_folders.of(m.folder);
        const Folder& n = m_folders.newOf(m.folder, m.target);
        const std::string temporary = temporaryName(m.target, m_journal.token);
        if (!m.old.present)
        {
            if (!placeNew(n, temporary, f, m.target, m.fresh, &i))
                return false;
        }
        else if (!n.renameTo(temporary, f, m.target))
            return undo(failure("the file cannot be put in place:", f.pathOf(m.target)));
    }
    m_folders.syncCompanions();
    if (!m_projectExists)
    {
        if (!placeNew(m_folders.project, m_projectTemporary, m_folders.project, m_journal.projectTarget,
                      m_journal.project, nullptr))
            return false;
    }
    else if (!m_folders.project.rename(m_projectTemporary, m_journal.projectTarget))
        return undo(failure("the project file cannot be put in place:", m_places.projectFile));
    m_folders.project.sync();
    return true;
}

void Run::tidy()
{
    // On exFAT through FUSE the backups' folder is renamed first: there the
    // companion folder's look-ups walk every file just renamed into it
    // before they reach a folder made earlier, and one renamed last is
    // found first.
    m_folders.setAsideBackups(m_journal.token);
    Tally tally;
    std::string why;
    const Settled settled = SaveJournal::tidy(m_journal, m_folders, tally, why);
    m_folders.removeProbes(m_journal.token, false);
    if (settled == Settled::Done && m_folders.removeScratch(m_journal.token))
    {
        m_folders.journal.unlink(m_journalName);
        m_folders.journal.sync();
    }
}
} // namespace

bool save(const std::string& projectPath, const std::string& projectBytes, std::vector<Write>& writes,
          const std::vector<Remove>& removals, const ConfirmChanged& confirmChanged, std::string& reason)
{
    Run run(projectBytes, writes, removals, confirmChanged, reason);
    if (!run.plan(projectPath) || !run.stage() || !run.move())
        return false;
    // Saved: what is left to tidy, the next open or save tidies when this
    // cannot.
    run.tidy();
    return true;
}
} // namespace SaveJournal
