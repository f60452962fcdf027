#include "projectfile/WholeSave.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "model/files/RegularFile.h"
#include "projectfile/ProjectSnapshot.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"

namespace WholeSave
{
namespace
{
constexpr int kTries = 8;
constexpr int kReadForMs = 3000;
constexpr int kLockWaitMs = 2000;

// Waits, until the time given at the latest, while a save of the project
// file that holds its lock moves files, so that a read does not begin in
// the middle of that.
void waitWhileMoving(const std::string& projectPath, std::chrono::steady_clock::time_point until)
{
    while (ProjectSnapshot::journalMayMove(projectPath) && SaveJournal::Lock::isHeld(projectPath) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The companion files that differ from the project file's records, and the
// project file they were read with: the same twice in a row is what the
// files hold.
struct Differences
{
    std::uint64_t projectHash = 0;
    std::vector<std::pair<std::string, std::uint64_t>> files;
    bool operator==(const Differences& o) const { return projectHash == o.projectHash && files == o.files; }
};
} // namespace

Outcome read(const std::string& path, ProjectSnapshot::Snapshot& snapshot)
{
    using Snapshot = ProjectSnapshot::Snapshot;
    Outcome out;
    const auto tell = [&out](const SaveJournal::Outcome& recovered) {
        out.told = true;
        out.notice = recovered.message;
        out.warns = recovered.warns();
    };
    const auto stop = [&out](Outcome::Result result) {
        out.result = result;
        return out;
    };
    bool whole = false;
    bool seenBefore = false;
    Differences before;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadForMs);
    for (int attempt = 0; attempt < kTries && !whole && std::chrono::steady_clock::now() < until; ++attempt)
    {
        waitWhileMoving(path, until);
        // A journal whose save holds the lock is that save's own; any other
        // is settled first (with a short wait for the lock: one that stays
        // held is read around as a running save).
        if (!SaveJournal::Lock::isHeld(path))
        {
            const SaveJournal::Outcome recovered = SaveJournal::recover(path, false, 200);
            if (recovered.kind != SaveJournal::Outcome::Kind::Busy &&
                (attempt == 0 || recovered.kind != SaveJournal::Outcome::Kind::Nothing))
                tell(recovered);
        }
        // A file system that replaces a file in two steps (fusefat removes
        // the old file, then renames the new one) leaves a moment without
        // the project file while a save moves it in: read again.
        const ProjectSnapshot::FileId looked = ProjectSnapshot::idOf(path);
        if (!looked.exists)
        {
            if (SaveJournal::Lock::isHeld(path))
                continue;
            return stop(Outcome::Result::Missing);
        }
        const bool savingBefore = SaveJournal::Lock::isHeld(path);
        switch (snapshot.read(path, out.reason))
        {
        case Snapshot::Result::NotProject:
            return stop(Outcome::Result::NotProject);
        case Snapshot::Result::Unreadable:
        {
            // A save that moved the file while it was read (it held the lock
            // before the read or holds it now, or another file stands there
            // now, its move done): read again.
            const ProjectSnapshot::FileId now = ProjectSnapshot::idOf(path);
            if (savingBefore || SaveJournal::Lock::isHeld(path) || (now.exists && now != looked))
                continue;
            return stop(Outcome::Result::Unreadable);
        }
        case Snapshot::Result::Changed:
            break;
        case Snapshot::Result::Read:
            if (snapshot.unchanged())
            {
                // Files that hold other bytes than the save recorded were
                // replaced while they were read (read them again), or hold
                // those bytes for good: the same twice in a row.
                Differences now;
                now.files = snapshot.differing();
                if (!now.files.empty())
                    now.projectHash =
                        RegularFile::hashBytes(snapshot.projectBytes().data(), snapshot.projectBytes().size());
                whole = now.files.empty() || (seenBefore && now == before);
                before = std::move(now);
                seenBefore = true;
            }
            break;
        }
    }
    if (!whole)
    {
        SaveJournal::Lock lock;
        std::string holder, why;
        const SaveJournal::Lock::Result taken = lock.take(path, kLockWaitMs, holder, why);
        if (taken == SaveJournal::Lock::Result::Held)
        {
            const SaveJournal::Outcome recovered = SaveJournal::recover(path, true);
            if (recovered.kind != SaveJournal::Outcome::Kind::Nothing)
                tell(recovered);
        }
        else
        {
            // A save that goes on and on (or a folder where the lock cannot
            // be made): what stands is shown, and the user is told that it
            // may be part of one save and part of another; where the
            // project file is missing meanwhile, that it was not opened.
            out.told = true;
            out.warns = true;
            const std::string saving =
                taken == SaveJournal::Lock::Result::Busy
                    ? "The project \"" + path + "\" is being saved right now by " + holder
                    : "The project \"" + path + "\" was being saved by another program each time it was read, and "
                      "its lock cannot be taken to wait for a save to end (" + why + ")";
            if (!ProjectSnapshot::idOf(path).exists)
            {
                out.notice = saving + (taken == SaveJournal::Lock::Result::Busy ? "," : ";") +
                             " and its project file was missing while that save went on: it was not opened. Open it "
                             "again when that save is done.";
                return stop(Outcome::Result::Missing);
            }
            out.notice =
                saving + (taken == SaveJournal::Lock::Result::Busy
                              ? ". It was opened as it stood, and may show some objects of that save and some of the "
                                "one before, or leave some out; open it again when that save is done."
                              : ". It was opened as it stood, and may show some objects of one save and some of "
                                "another, or leave some out; open it again when that program has saved it.");
        }
        if (!ProjectSnapshot::idOf(path).exists)
            return stop(Outcome::Result::Missing);
        switch (snapshot.read(path, out.reason))
        {
        case Snapshot::Result::NotProject:
            return stop(Outcome::Result::NotProject);
        case Snapshot::Result::Unreadable:
        case Snapshot::Result::Changed:
            return stop(Outcome::Result::Unreadable);
        case Snapshot::Result::Read:
            // With the lock held no save of this program runs: what the
            // files hold now is what they hold.
            whole = taken == SaveJournal::Lock::Result::Held;
            break;
        }
    }
    out.whole = whole;
    return stop(Outcome::Result::Read);
}
} // namespace WholeSave
