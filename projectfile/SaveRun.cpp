// A project save's files put in place through its journal (SaveJournal.h).
#include <cerrno>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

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
} // namespace

bool save(const std::string& projectPath, const std::string& projectBytes, std::vector<Write>& writes,
          const std::vector<Remove>& removals, const ConfirmChanged& confirmChanged, std::string& reason)
{
    Places places;
    if (!placesOf(projectPath, places, reason))
        return false;
    SaveFolders folders;
    if (!folders.open(places, reason))
        return false;
    for (const Write& w : writes)
        if (!folders.of(w.folder).isOpen())
        {
            reason = "the folder \"" + places.folderOf(w.folder) + "\" is missing";
            return false;
        }

    // The plan: what each new file replaces, what goes, each with its proof.
    Journal journal;
    journal.token = newToken();
    journal.host = hostName();
    journal.pid = static_cast<long long>(::getpid());
    journal.started = static_cast<long long>(std::time(nullptr));
    journal.projectTarget = namePart(places.projectFile);
    std::vector<std::string> changed, unknown;
    std::vector<struct stat> replaced(writes.size());
    // Contents asked for while the plan is made, kept for the write.
    std::vector<std::optional<std::string>> contents(writes.size());
    // The files to replace as the plan read them, kept (up to a bound) for
    // their backups where the folder has no hard links: each is then read
    // once.
    std::vector<std::optional<std::string>> olds(writes.size());
    std::size_t oldBytes = 0;
    for (std::size_t i = 0; i < writes.size(); ++i)
    {
        const Write& w = writes[i];
        const Folder& f = folders.of(w.folder);
        Move m;
        m.folder = w.folder;
        m.target = w.target;
        struct stat& info = replaced[i];
        std::string bytes, why;
        const Folder::Got got = f.get(w.target, bytes, info, why, static_cast<std::size_t>(-1));
        if (got == Folder::Got::NotRegular)
        {
            reason = "\"" + f.pathOf(w.target) + "\" cannot be replaced: it is no regular file";
            return false;
        }
        if (got == Folder::Got::Failed)
        {
            reason = "the file \"" + f.pathOf(w.target) + "\" cannot be read: " + why;
            return false;
        }
        if (got == Folder::Got::Read)
        {
            m.old = proofOf(bytes, info);
            if (oldBytes + bytes.size() <= kKeptOldBytes)
            {
                oldBytes += bytes.size();
                olds[i] = std::move(bytes);
            }
            if (!w.known)
            {
                // A file that holds what the save would write loses nothing
                // (another window saved the same units there).
                const std::string& fresh = contents[i].emplace(w.bytes());
                if (fresh.size() != m.old.size || hashOf(fresh) != m.old.hash)
                    unknown.push_back(f.pathOf(w.target));
            }
            else if (m.old.size != w.knownSize || m.old.hash != w.knownHash)
                changed.push_back(f.pathOf(w.target));
        }
        journal.moves.push_back(std::move(m));
    }
    for (const Remove& r : removals)
    {
        const Folder& f = folders.of(r.folder);
        Removal removal;
        removal.folder = r.folder;
        removal.name = r.name;
        removal.file = f.isOpen() ? f.proofOf(r.name) : FileProof();
        // A file another program changed since this program last saw it
        // is kept.
        if (!removal.file.present ||
            (r.known && (removal.file.size != r.knownSize || removal.file.hash != r.knownHash)))
            continue;
        journal.removals.push_back(std::move(removal));
    }
    if (!changed.empty() || !unknown.empty())
    {
        if (!confirmChanged)
        {
            if (!changed.empty())
                reason = "\"" + changed.front() + "\" was changed on disk by another program since it was opened "
                                                  "or last saved here";
            else
                reason = "\"" + unknown.front() + "\" would be overwritten, but this project never read or wrote "
                                                  "it: another program may have put it there";
            return false;
        }
        if (!confirmChanged(changed, unknown))
        {
            reason.clear();
            return false;
        }
    }

    // The plan reaches the disk before any file of the save is made.
    const std::string journalName = namePart(places.journalFile);
    FileProof journalProof;
    if (!folders.journal.create(journalName, format(journal), nullptr, journalProof, reason))
    {
        reason = "the save journal \"" + places.journalFile + "\" cannot be made: " +
                 (errno == EEXIST ? std::string("something stands there already") : reason);
        return false;
    }
    folders.journal.sync();
    std::vector<std::pair<const Folder*, std::string>> made;
    const auto abandon = [&](const std::string& why) {
        // Nothing was replaced: the files made go, the save's folders, then
        // the journal.
        reason = why;
        bool clean = true;
        for (const auto& [f, name] : made)
            clean = f->unlink(name) && clean;
        clean = clean && folders.removeScratch(journal.token);
        if (clean && folders.journal.unlink(journalName))
            return false;
        reason += "; its unfinished files are removed by the next open or save";
        return false;
    };
    std::string why;
    if (!folders.makeScratch(journal, why))
        return abandon("the save's scratch folder cannot be made: " + why);

    struct stat projectInfo;
    const bool projectExists = folders.project.look(journal.projectTarget, projectInfo) && S_ISREG(projectInfo.st_mode);
    const std::string projectTemporary = temporaryName(journal.projectTarget, journal.token);
    // The new files are flushed to disk together, before the journal says
    // they are there.
    if (!folders.project.create(projectTemporary, projectBytes, projectExists ? &projectInfo : nullptr,
                                journal.project, why, false))
        return abandon("the project file \"" + places.projectFile + "\" cannot be written: " + why);
    made.emplace_back(&folders.project, projectTemporary);
    for (std::size_t i = 0; i < writes.size(); ++i)
    {
        Move& m = journal.moves[i];
        const Folder& n = folders.newOf(m.folder, m.target);
        const std::string temporary = temporaryName(m.target, journal.token);
        const std::string bytes = contents[i] ? std::move(*contents[i]) : writes[i].bytes();
        if (!n.create(temporary, bytes, m.old.present ? &replaced[i] : nullptr, m.fresh, why, false))
            return abandon("the file \"" + folders.of(m.folder).pathOf(m.target) + "\" cannot be written: " + why);
        made.emplace_back(&n, temporary);
        writes[i].written = m.fresh;
    }
    // Each file the save replaces is kept under its backup name before the
    // journal says the save is staged: a second name where the folder has
    // hard links, else a copy, flushed with the new files.
    for (std::size_t i = 0; i < writes.size(); ++i)
    {
        Move& m = journal.moves[i];
        if (!m.old.present)
            continue;
        const Folder& f = folders.of(m.folder);
        const Folder& k = folders.oldOf(m.folder, m.target);
        const std::string backup = backupName(m.target, journal.token);
        if (!f.hasNoLinks())
        {
            if (f.linkTo(m.target, k, backup))
            {
                made.emplace_back(&k, backup);
                struct stat info;
                // Its own inode where each name of a linked file has one.
                if (!k.look(backup, info) || !S_ISREG(info.st_mode))
                    return abandon(failure("the old file cannot be kept while it is replaced:", f.pathOf(m.target)));
                m.backup = m.old;
                m.backup.inode = static_cast<std::uint64_t>(info.st_ino);
                olds[i].reset();
                continue;
            }
            const int error = errno;
            if (!folders.noteNoLinks(m.folder, error))
                return abandon(failure("the old file cannot be kept while it is replaced:", f.pathOf(m.target)));
        }
        std::string bytes;
        struct stat info = replaced[i];
        if (olds[i])
            bytes = std::move(*olds[i]);  // as the plan read and proved it
        else
        {
            if (!f.read(m.target, bytes, info, why, static_cast<std::size_t>(-1)))
                return abandon("the old file \"" + f.pathOf(m.target) + "\" cannot be kept while it is replaced: " +
                               why);
            // Told by its bytes alone: a folder without hard links numbers
            // files as it looks them up (see Folder::keepsInodes).
            if (bytes.size() != m.old.size || hashOf(bytes) != m.old.hash)
                return abandon("\"" + f.pathOf(m.target) +
                               "\" was changed by another program while the project was saved");
        }
        if (!k.create(backup, bytes, &info, m.backup, why, false))
            return abandon("the old file \"" + f.pathOf(m.target) + "\" cannot be kept while it is replaced: " + why);
        made.emplace_back(&k, backup);
    }
    for (const Folder* f : {&folders.project, &folders.boreholes, &folders.sections})
        if (!f->flushFileSystem())
            return abandon(failure("the new files cannot be flushed to disk in", f->path()));
    journal.staged = true;
    if (!folders.journal.append(journalName, formatStaged(journal), journalProof.inode, why))
    {
        // A file system that writes a file only while it is made (fusefat
        // refuses every later write with EPERM): the whole journal, plan
        // and staged record, is made anew under a scratch name and renamed
        // over the plan.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOTSUP)
            return abandon("the save journal cannot be written: " + why);
        const std::string whole = temporaryName(journalName, journal.token);
        FileProof proof;
        if (!folders.journal.create(whole, format(journal), nullptr, proof, why))
            return abandon("the save journal cannot be written: " + why);
        if (!folders.journal.rename(whole, journalName))
        {
            const std::string failed = failure("the save journal cannot be written:", places.journalFile);
            folders.journal.unlink(whole);
            return abandon(failed);
        }
        folders.journal.sync();
    }

    // Undoes the save; failed is why (empty: the user stopped it, and there
    // is nothing to report unless the undo fails).
    const auto undo = [&](const std::string& failed) {
        Tally tally;
        std::string more;
        const Settled settled = settle(journal, folders, false, tally, more);
        folders.removeProbes(journal.token, false);
        if (settled == Settled::Done && folders.removeScratch(journal.token) && folders.journal.unlink(journalName))
            reason = failed;
        else
            reason = (failed.empty() ? std::string("the save was stopped") : failed) +
                     "; undoing the save failed too" + (more.empty() ? std::string() : " (" + more + ")") +
                     ", the next open or save of the project settles it";
        return false;
    };
    // A target that had no file when the save was planned must have none
    // still: a file that appeared there is another program's, replaced only
    // when it holds this save's bytes or the user says so. False when the
    // save was undone (reason says why; empty: the user said no).
    const auto placeNew = [&](const Folder& source, const std::string& temporary, const Folder& f,
                              const std::string& target, const FileProof& fresh) {
        const Folder::Placed placed = f.renameNew(source, temporary, target);
        if (placed == Folder::Placed::Failed)
            return undo(failure("the file cannot be put in place:", f.pathOf(target)));
        if (placed == Folder::Placed::Done)
            return true;
        const std::string path = f.pathOf(target);
        const FileProof there = f.proofOf(target);
        if (!there.present || there.size != fresh.size || there.hash != fresh.hash)
        {
            if (!confirmChanged)
                return undo("\"" + path + "\" appeared while the project was saved: another program may have put it "
                            "there. It was left as it is, and the save was undone");
            if (!confirmChanged({}, {path}))
                return undo(std::string());
        }
        if (!source.renameTo(temporary, f, target))
            return undo(failure("the file cannot be put in place:", path));
        return true;
    };
    // A replaced file's backup stays until the project file is in place.
    for (const Move& m : journal.moves)
    {
        const Folder& f = folders.of(m.folder);
        const Folder& n = folders.newOf(m.folder, m.target);
        const std::string temporary = temporaryName(m.target, journal.token);
        if (!m.old.present)
        {
            if (!placeNew(n, temporary, f, m.target, m.fresh))
                return false;
            continue;
        }
        if (!n.renameTo(temporary, f, m.target))
            return undo(failure("the file cannot be put in place:", f.pathOf(m.target)));
    }
    folders.syncCompanions();
    if (!projectExists)
    {
        if (!placeNew(folders.project, projectTemporary, folders.project, journal.projectTarget, journal.project))
            return false;
    }
    else if (!folders.project.rename(projectTemporary, journal.projectTarget))
        return undo(failure("the project file cannot be put in place:", places.projectFile));
    folders.project.sync();
    // Saved. What is left to tidy, the next open or save tidies when this
    // cannot. On exFAT through FUSE the backups' folder is renamed first:
    // there the companion folder's look-ups walk every file just renamed
    // into it before they reach a folder made earlier, and one renamed last
    // is found first.
    folders.setAsideBackups(journal.token);
    Tally tally;
    const Settled settled = tidy(journal, folders, tally, why);
    folders.removeProbes(journal.token, false);
    if (settled == Settled::Done && folders.removeScratch(journal.token))
    {
        folders.journal.unlink(journalName);
        folders.journal.sync();
    }
    return true;
}
} // namespace SaveJournal
