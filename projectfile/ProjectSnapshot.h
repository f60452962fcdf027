#pragma once
// One saved state of a project read whole into memory: the project file and
// the files of every borehole and cross section it lists, before anything is
// built from them.
//
// Another window or another user of a shared folder may save the project
// while it is read. A save replaces the companion files first and the
// project file last, so files read one after the other during a save can
// come from two saves. The snapshot tells whether a save ran while it was
// read (unchanged()): it holds the project file open, so that the file it
// read keeps its inode, and compares afterwards
// - the project file at its path with the one read (every save that gets
//   as far as its commit puts a new project file in place);
// - every companion file at its path with the one read (a save still
//   moving files, or one undone, puts another file there);
// - the save journal with how it was before: a save moves files only once
//   its journal holds the staged record, so a read is whole when at most a
//   plan stood before and stands after (a save that got further between
//   put a new project file in place); any other journal must be one left
//   behind, the same after, and no saver may hold the lock meanwhile (a
//   recovery or a save may be working through it).
// The opener reads again when something changed (WholeSave.h). File
// systems that number files as they look them up, or hand out zeros for a
// file replaced while it is read (FUSE drivers of USB sticks, network
// shares), can hide a save from these checks: the project file also keeps
// the size and hash of each companion file its save left, and the snapshot
// tells which files read differ from that record.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "projectfile/CompanionFiles.h"

class wxXmlDocument;
class wxXmlNode;

namespace ProjectSnapshot
{
// A file as the file system knows it; two differ when the file at a path was
// replaced, renamed over, written to or linked.
struct FileId
{
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    long long modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
    bool operator==(const FileId& o) const;
    bool operator!=(const FileId& o) const { return !(*this == o); }
};
// The file at path, links followed (exists false when there is none).
FileId idOf(const std::string& path);
// Whether two FileIds compare the numbers the file system gives the files
// (device and inode); on unless turned off. A file system that numbers its
// files as it looks them up may give a new file the number of the one it
// replaced, and then only sizes and times (to the second, on sticks) tell
// the files apart. Tests turn the numbers off to play such a file system:
// the size and hash the project file records of each companion file must
// then tell a save that ran while the files were read.
void setFileNumbersCompared(bool compared);

// Whether the save journal of the project file at path may describe files
// being moved now or left half moved: it holds more than the plan of a save,
// or cannot be read as a plan.
bool journalMayMove(const std::string& projectPath);

// One companion file as it was read: found.file empty (found.why says why)
// when none was found, read false (why says why) when it could not be read
// or held. Objects whose names find one file share one read of it.
struct Companion
{
    CompanionFiles::Found found;
    bool read = false;
    std::shared_ptr<const std::string> bytes;
    std::uint64_t hash = 0;  // of bytes
    std::string why;
    FileId id;
    // The size and hash of the file that the save of the project file wrote
    // or kept for the object, where the project file records them; differs
    // when the bytes read are other ones (a save replaced the file while it
    // was read, the file system handed out wrong bytes, another program
    // changed the file).
    bool recorded = false;
    std::uint64_t recordedSize = 0, recordedHash = 0;
    bool differs = false;
    // The project file holds a record of the file that cannot be read (one
    // of the two attributes alone, or one malformed): whether the file is
    // the one the save left cannot be told, so it counts as one that may
    // have changed.
    bool recordLost = false;
};

// The names of the objects of a "boreholes" or "cross_sections" element, as
// the readers name the objects.
std::vector<std::string> storedNames(const wxXmlNode* group);

// About the memory an object built from a units file of that size takes:
// its units (a few floats for each line of the file) and what it draws.
std::uint64_t builtBytes(std::uint64_t fileBytes);
// Why an object is left out whose file of that size cannot be held, with
// what it is built into, in the memory left.
std::string whyUnheld(const std::string& file, std::uint64_t fileBytes, std::uint64_t left);
// Tells the user that the object of that kind ("borehole", "cross
// section") was built from what its file holds, which is not what the
// project file records of it.
void warnNotAsRecorded(const char* kind, const std::string& name, const Companion& file);
// Tells the user that the object was built from what its file holds, while
// the project file (projectFile) keeps a record of that file that cannot be
// read (Companion::recordLost).
void warnRecordLost(const char* kind, const std::string& name, const Companion& file, const std::string& projectFile);

// Tests: a function that every Snapshot::read calls once the project file
// is read and before any companion file is (a save that replaces a
// companion file meanwhile); an empty function (the default) calls nothing.
void setBetweenReadsHook(std::function<void()> hook);
// Tests: a function that every Snapshot::read calls just before (true) and
// just after (false) it opens and reads the project file (a save that moves
// the project file meanwhile).
void setProjectReadHook(std::function<void(bool before)> hook);

class Snapshot
{
public:
    Snapshot();
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    enum class Result
    {
        Read,        // everything was read: ask unchanged() whether it is one save
        Changed,     // the project file was replaced while it was read: read again
        Unreadable,  // no readable project document: reason says why
        NotProject   // a document whose root is no "project"
    };
    // Reads the project file at path and every companion file it lists, as
    // CompanionFiles::findAll finds them for that path and the project name
    // the file stores. Every file is read only when it fits in the memory
    // the program may still take (MemoryAllowance.h), the document with
    // room for its tree; a companion file that does not fit, or holds more
    // than CompanionFiles::kFileLimit (told from its size, before it is
    // read), is not read (its Companion says why); a project file that does
    // not fit is Unreadable.
    Result read(const std::string& path, std::string& reason);
    // Whether no save ran between the start of read and now (see above).
    bool unchanged() const;
    // The companion files whose bytes differ from what the project file
    // records of them, with the hash of the bytes read, and those it
    // records that were not found or not read, with why (hash 0), in file
    // order.
    std::vector<std::pair<std::string, std::uint64_t>> differing() const;

    const wxXmlDocument& document() const { return *m_doc; }
    const std::string& projectBytes() const { return m_bytes; }
    const FileId& projectId() const { return m_projectId; }
    // The companion files read for the group element of document(), one per
    // stored name; null for any other element.
    const std::vector<Companion>* companionsOf(const wxXmlNode* group) const;

private:
    void closeProject();

    std::string m_path;
    std::string m_journal;
    FileId m_journalBefore;
    bool m_journalQuietBefore = true;
    bool m_lockedBefore = false;
    int m_projectFd = -1;
    FileId m_projectId;
    std::string m_bytes;
    std::unique_ptr<wxXmlDocument> m_doc;
    std::map<const wxXmlNode*, std::vector<Companion>> m_companions;
    // Each file read once, with what the file system knew of it then.
    std::vector<std::pair<std::string, FileId>> m_files;
};
} // namespace ProjectSnapshot
