#pragma once
// The lock that tells whether a save of a project runs: ".<project
// file>.lock" beside the project file, held with an open-file-description
// lock (fcntl), which the file system's lock manager shares between the
// machines that reach a shared folder, and which the kernel drops when its
// holder dies, however. The file names its holder (host, process, start
// time) for the message another opener shows; it is removed when the lock
// is let go (an opener that locked the removed file sees that and tries
// again).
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
        Busy,    // another process holds it: holder says who
        Failed   // the lock file cannot be made or locked: reason says why
    };
    // Takes the lock of the project file at path, waiting up to waitMs for
    // a holder to let go.
    Result take(const std::string& projectPath, int waitMs, std::string& holder, std::string& reason);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    Folder m_folder;
    std::string m_name;
    int m_fd = -1;
};

// "host (process pid) since date time", for messages.
std::string describeSaver(const std::string& host, long long pid, long long started);
// This machine's name.
std::string hostName();
} // namespace SaveJournal
