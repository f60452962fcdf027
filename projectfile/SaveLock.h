#pragma once
// The lock that tells whether a save of a project runs: ".<project
// file>.lock" beside the project file, held with an open-file-description
// lock (fcntl), which the file system's lock manager shares between the
// machines that reach a shared folder, and which the kernel drops when its
// holder dies, however.
//
// A lock file is only ever written by the process that made it: it is made
// under a scratch name, given its holder's text (host, process, start time,
// for the message another opener shows) and locked before it goes into
// place. A file found at the lock's name is never written, truncated or
// given another mode: when a save holds it, the opener waits or is told;
// when no one does (a save that was killed left it, or it is a second name
// of some other file), the taker locks it, so that other takers keep out,
// and puts a lock file of its own in its place. Lock files are never
// writable by everyone. Letting go removes the file (a taker that locked
// the removed file sees that and tries again); so does an opener that finds
// a lock file no one holds and nothing to settle.
#include <string>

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

private:
    // A lock file of this process's own, locked, under a scratch name:
    // its descriptor, or -1 with reason set.
    int makeOwn(std::string& scratch, std::string& reason) const;

    Folder m_folder;
    std::string m_name;
    int m_fd = -1;
};

// "host (process pid) since date time", for messages.
std::string describeSaver(const std::string& host, long long pid, long long started);
// This machine's name.
std::string hostName();
// Whether the process of that pid on this machine runs and began no later
// than time (seconds since 1970): a pid handed to a process since is not
// the one that was there at time.
bool runsSince(long long pid, long long time);
} // namespace SaveJournal
