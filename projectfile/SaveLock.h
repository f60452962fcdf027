#pragma once
// The lock that tells whether a save of a project runs: ".<project
// file>.lock" beside the project file, held with an open-file-description
// lock (fcntl), which the file system's lock manager shares between the
// machines that reach a shared folder, and which the kernel drops when its
// holder dies, however.
//
// A lock file is only ever written by the process that made it: it is made
// under a scratch name, locked and given its holder's text (host, process,
// start time, for the message another opener shows) before it goes into
// place where nothing stands (renameat2 with RENAME_NOREPLACE). A file
// system without that (exFAT, FAT and other FUSE file systems, some shares)
// gets the lock file made at its own name with O_CREAT | O_EXCL, locked at
// once and then given its text. Either way the holder keeps the lock on a
// descriptor opened by the lock's name, and checks after locking that the
// file at the name is the one it locked: that is the file every other taker
// opens and tries to lock. A second name made by link() is never used: on
// some file systems each name of a file is a file of its own for locking.
//
// A file found at the lock's name is never written, truncated or given
// another mode: when a save holds it, the opener waits or is told; when no
// one does (a save that was killed left it, or it is a second name of some
// other file), the taker locks it, so that other takers keep out, and puts a
// lock file of its own in its place. A lock file of another user that this
// user cannot open for writing is locked for reading instead (which no
// holder allows) and with flock (which keeps such takers apart); where the
// file system has no flock for it, the message says that removing it is
// safe. Lock files are never writable by everyone. Letting go removes the
// file (a taker that locked the removed file sees that and tries again); so
// does an opener that finds a lock file no one holds and nothing to settle.
// A taker that holds the lock removes the scratch files of lock files that
// killed takers left, when it can tell they are no more than that.
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "projectfile/SaveFolder.h"

namespace SaveJournal
{
class Lock
{
public:
    Lock() = default;
    ~Lock() { release(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    enum class Result
    {
        Held,
        Busy,    // another process holds it: holder says who, or "another program"
        Failed   // the lock file cannot be made or locked: reason says why
    };
    // Takes the lock of the project file at path, waiting up to waitMs for
    // a holder to let go.
    Result take(const std::string& projectPath, int waitMs, std::string& holder, std::string& reason);
    void release();
    bool held() const { return m_fd >= 0; }

    // Removes the lock file of the project file at path that a killed save
    // left, when no one holds it and it is no more than that: a regular
    // file of one name holding a lock's text. Nothing is written, and
    // anything else at the lock's name stays as it is.
    static void removeLeftBehind(const std::string& projectPath);
    // Whether a save (or a recovery) of the project file at path holds its
    // lock now. Asks without taking the lock and without writing anything;
    // a lock file that is no regular file, or cannot be opened, is held by
    // no one this process can see.
    static bool isHeld(const std::string& projectPath);

private:
    enum class Step
    {
        Held,
        Again,   // another taker came first, or a holder let go: look again
        Busy,    // another process holds it
        Stray,   // the file at the lock's name is not the one just locked: look again
        Failed
    };
    // A lock file of this process's own, locked, under a scratch name:
    // its descriptor, or -1 with reason set.
    int makeOwn(std::string& scratch, std::string& reason) const;
    // A new lock file where nothing stands at the lock's name.
    Step placeNew(bool& noRenameFlags, std::string& reason);
    // The file found at the lock's name (seen when it was looked at),
    // opened by the name and locked, so that other takers keep out while a
    // lock file of this process's own takes its place: Held leaves it open
    // in fd (readOnly: the errno that kept it from being opened for
    // writing, 0 when it was); Busy names its holder.
    Step lockLeft(const struct stat& seen, int& fd, int& readOnly, std::string& holder, std::string& reason) const;
    // Puts a lock file of this process's own in place of the file locked
    // through left (a lock file no one held), which is not written, and
    // holds it by the name.
    Step takeOver(int left, int readOnly, std::string& reason);
    // Moves the lock from made (a lock file of this process's own, just put
    // at the lock's name under a scratch name's descriptor) to a descriptor
    // opened by the lock's name.
    Step holdByName(int made, std::string& reason);
    // The file locked through fd is the one at the lock's name.
    bool atName(int fd) const;
    // Locks fd, opened by the lock's name (for reading, and with flock,
    // when it could be opened for reading only: readOnly is the errno that
    // kept it from being opened for writing), and checks that the file is
    // the one at the name: Held leaves fd open; every other answer closes it
    // (Busy first names the holder in holder, when given).
    Step lockAtName(int fd, std::string& reason, int readOnly = 0, std::string* holder = nullptr) const;
    // Removes the scratch files of lock files that takers left when they
    // were killed.
    void removeStaleScratch() const;

    Folder m_folder;
    std::string m_name;
    int m_fd = -1;
};

// The calls by which a file reaches the lock's name, replaceable so that
// tests can play file systems that lack them or keep no file's identity
// there: renameat2 with RENAME_NOREPLACE, a rename over the file that stands
// there (taking over a lock file a killed save left), and openat with
// O_CREAT | O_EXCL (the flags given hold the rest). Each answers as the
// system call does (-1 with errno).
struct LockCalls
{
    int (*renameNoReplace)(int dir, const char* from, const char* to);
    int (*renameOver)(int dir, const char* from, const char* to);
    int (*createOnly)(int dir, const char* name, int flags, mode_t mode);
};
// Null puts the system's calls back.
void setLockCalls(const LockCalls* calls);

// "host (process pid) since date time", for messages.
std::string describeSaver(const std::string& host, long long pid, long long started);
// This machine's name.
std::string hostName();
// Whether the process of that pid on this machine runs and began no later
// than time (seconds since 1970): a pid handed to a process since is not
// the one that was there at time.
bool runsSince(long long pid, long long time);
} // namespace SaveJournal
