#pragma once
// A folder of a project save, opened once: every file in it is reached
// relative to it and no symbolic link is followed at the last step, so a
// link placed where a file or folder of the project belongs leads nowhere.
// Each change goes through SaveJournal::allowed (the tests' fault hook).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "projectfile/SaveJournal.h"

namespace SaveJournal
{
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;

    // Opens the folder at path (links on the way to it are followed, the
    // folder itself must be no link). False with a reason otherwise; missing
    // tells a folder that does not exist apart from one that is refused.
    bool open(const std::string& path, std::string& reason, bool* missing = nullptr, bool followLink = false);
    // The folder name inside parent, which must be no link.
    bool openIn(const Folder& parent, const std::string& name, std::string& reason, bool* missing = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    // The folder was renamed to path (its descriptor follows it).
    void renamed(const std::string& path) { m_path = path; }
    // Whether the folder is on a block file system through FUSE ("fuseblk"
    // in the mount table: exfat-fuse, ntfs-3g).
    bool onFuseBlock() const;
    std::string pathOf(const std::string& name) const;

    // What stands at name, without following a link: false when nothing
    // does (or it cannot be looked at).
    bool look(const std::string& name, struct stat& info) const;
    // Whether the folder's listing holds an entry spelled exactly name (a
    // folder that folds case finds "b1.bhf" for "B1.bhf" by look, but
    // lists the one entry under one spelling only).
    bool lists(const std::string& name) const;
    // Every entry of the folder's listing, as it is spelt ("." and ".."
    // aside); none where it cannot be listed.
    std::set<std::string> entries() const;
    // The first entry of the folder name inside this one ("" when it holds
    // none or cannot be listed).
    std::string firstEntryIn(const std::string& name) const;
    // The proof of the regular file at name (not present for anything else,
    // for one larger than maxBytes or one that cannot be read), read piece
    // by piece: nothing of the file's size is held.
    FileProof proofOf(const std::string& name, std::uint64_t maxBytes) const;
    // The regular file at name is exactly the one described: its size and
    // content, and its inode where the folder keeps inode numbers (see
    // keepsInodes, which token serves).
    // seen, when given, is what a look at name found just before.
    bool holds(const std::string& name, const FileProof& expected, const std::string& token,
               const struct stat* seen = nullptr) const;
    // Whether the folder keeps a file's inode number from one look to the
    // next. A folder with hard links does; one without (FAT, exFAT) numbers
    // files as it looks them up (the FUSE drivers anew whenever the kernel
    // forgot the file), so there a file is told by its name, size and
    // content alone, and two names are never one file. Learnt from the
    // links this folder made or failed to make, else from a second name of
    // sample (a regular file in it) made and removed at once under the
    // probe name of token. In doubt, it does.
    bool keepsInodes(const std::string& sample, const std::string& token) const;
    // Removes a second name that a probe of keepsInodes left under the
    // probe name of token (its removal failed, or a kill cut it short);
    // with always false, only where this object made one. With always, an
    // empty file a probe of refusesName left goes too.
    void removeProbe(const std::string& token, bool always) const;
    // The whole regular file at name (no link, no FIFO), up to maxBytes: a
    // larger file is not read at all, memory is taken for its size once,
    // and a failure to take it is a failure to read ("it is too large to be
    // held in memory"), not an exception.
    bool read(const std::string& name, std::string& bytes, struct stat& info, std::string& reason,
              std::size_t maxBytes) const;
    // The same, telling why it was not read: nothing at name (Missing),
    // something that is no regular file there, a link included
    // (NotRegular), or a failure (Failed, reason says which). One look-up.
    enum class Got
    {
        Read,
        Missing,
        NotRegular,
        Failed,
        Unread  // a regular file that readIf (below) let be
    };
    Got get(const std::string& name, std::string& bytes, struct stat& info, std::string& reason,
            std::size_t maxBytes) const;
    // The same, reading the file only where readIf, given what a look at
    // the opened file found, says so: one look-up of the name for both.
    Got get(const std::string& name, std::string& bytes, struct stat& info, std::string& reason,
            std::size_t maxBytes, const std::function<bool(const struct stat&)>& readIf) const;
    // The proof of the regular file at name, as get reads it but piece by
    // piece: the file is hashed, not held. A file larger than maxBytes is
    // Failed ("it holds 8.0 GB, more than the 256 MB expected of it") and
    // not read.
    Got prove(const std::string& name, FileProof& proof, struct stat& info, std::string& reason,
              std::uint64_t maxBytes) const;

    bool rename(const std::string& from, const std::string& to) const { return renameTo(from, *this, to); }
    // Renames from in this folder to to in the folder dest (of the same
    // file system).
    bool renameTo(const std::string& from, const Folder& dest, const std::string& to) const;
    // Renames the folder from in this one to to (a step of its own for the
    // fault hook: "rename-folder").
    bool renameFolder(const std::string& from, const std::string& to) const;
    bool link(const std::string& from, const std::string& to) const { return linkTo(from, *this, to); }
    // A second name, to in the folder dest, of the file from in this one;
    // both folders learn that the file system has links.
    bool linkTo(const std::string& from, const Folder& dest, const std::string& to) const;
    // A new folder name in this one ("mkdir"), and its removal where it is
    // empty ("rmdir"; true where nothing stands there).
    bool makeFolder(const std::string& name) const;
    bool removeFolder(const std::string& name) const;
    // Renames from in the folder source to to in this one only where
    // nothing stands at to: renameat2 without
    // replacing; where the file system has no such rename (FUSE answers
    // EINVAL), a second name made by link and the first one removed; where
    // it has no hard links either (FAT, exFAT), a look at to just before
    // the rename. What the folder lacks is remembered for its next moves.
    enum class Placed
    {
        Done,
        Occupied,  // something stands at to; nothing was changed
        Failed     // errno tells why
    };
    Placed renameNew(const Folder& source, const std::string& from, const std::string& to) const;
    // The file system's links, as learnt by another folder of it.
    void learnLinks(const Folder& other) const;
    // Whether link failed with an error that says the folder has no hard
    // links (EPERM, EOPNOTSUPP, EMLINK, EXDEV, ENOSYS), as it does on FAT
    // and exFAT; remembered for the later moves in this folder.
    bool noteNoLinks(int error) const;
    bool hasNoLinks() const { return m_noLinks; }
    bool unlink(const std::string& name) const;
    // A new file at name (failing when anything stands there) holding bytes,
    // flushed to disk unless flush is false (the caller then flushes the
    // file system once, see flushFileSystem); with like, the mode, owner and
    // group of that file. Its proof is given back. openError, when given,
    // is the error of making the file where that failed (0 otherwise).
    bool create(const std::string& name, const std::string& bytes, const struct stat* like, FileProof& proof,
                std::string& reason, bool flush = true, int* openError = nullptr) const;
    // Whether making a file failed with error for its name alone: the file
    // system of this folder does not take that name, while it takes a plain
    // one, tried under the name probe of token and removed at once
    // (FileNameRefusal.h).
    bool refusesName(int error, const std::string& token) const;
    // Everything written to the file system of this folder reaches the
    // disk: one flush for many files instead of one each.
    bool flushFileSystem() const;
    // Appends bytes to the regular file at name, which must still be the
    // file written (its inode, or where the folder does not keep inode
    // numbers, see keepsInodes with token, its size and content), and
    // flushes it to disk.
    bool append(const std::string& name, const std::string& bytes, const FileProof& written, const std::string& token,
                std::string& reason) const;
    void sync() const;
    int descriptor() const { return m_fd; }

private:
    // The regular file at name opened for reading (no link followed, no
    // FIFO waited on), with what fstat found; -1 with reason and why set.
    int openFile(const std::string& name, struct stat& info, std::string& reason, Got& why) const;
    // Holds the folder opened at path as fd, or, when fd is -1, gives the
    // reason it could not be opened (error: the errno of the open; link:
    // a symbolic link stands there).
    bool take(int fd, int error, bool link, const std::string& path, std::string& reason, bool* missing);

    int m_fd = -1;
    std::string m_path;
    mutable bool m_noRenameFlags = false;
    mutable bool m_noLinks = false;
    mutable bool m_hasLinks = false;
    mutable bool m_probed = false;
};

// The folders of one project save: the project file's, the journal's (the
// folder of the path as given), the data folder and its "Boreholes" ('B')
// and "CrossSections" ('C'), and in each of these two the save's own
// folders for its new files and its backups (scratchFolderName,
// backupFolderName), with their parts (partsFor). A data folder or subfolder that is missing is left
// closed (nothing is in it); one that is a link is refused.
struct SaveFolders
{
    Folder project;
    Folder journal;
    Folder data;
    Folder boreholes;
    Folder sections;
    bool open(const Places& places, std::string& reason);
    const Folder& of(char folder) const { return folder == 'B' ? boreholes : folder == 'C' ? sections : project; }
    // Where the save of journal keeps the new file and the backup of target
    // in folder ('P': the project file, always beside its target): the
    // save's own folder, or its part of it (partsFor).
    const Folder& newOf(char folder, const std::string& target) const;
    const Folder& oldOf(char folder, const std::string& target) const;
    // The save's own folders of journal, with their parts: made (in each
    // companion folder of which that is open and that the save writes to,
    // failing where anything stands there) or, for a journal to settle,
    // opened where they stand. A journal of format 2 has none: its scratch
    // files stand beside their targets.
    bool makeScratch(const Journal& journal, std::string& reason);
    void openScratch(const Journal& journal);
    // Removes those folders, once none of the save's files is left in
    // them: one that holds a file the save did not make stays, and so does
    // one the file system refuses to remove. False where a removal failed
    // otherwise (the journal then stays for the next open to finish it).
    bool removeScratch(const std::string& token, std::string* reason = nullptr);
    // Renames each backups' folder of the save to doneFolderName, where
    // nothing stands at that name, before its files are removed; where it
    // cannot, they are removed where they stand.
    void setAsideBackups(const std::string& token);
    // Folder::removeProbe in each folder of the save.
    void removeProbes(const std::string& token, bool always) const;
    // Flushes the renames of each companion folder and of the save's own.
    void syncCompanions() const;
    // Folder::noteNoLinks in a companion folder and in each folder of the
    // save inside it.
    bool noteNoLinks(char folder, int error) const;

private:
    // One of the save's own folders, its name in its companion folder, and
    // its parts when it has more than one (the folder itself holds the
    // files otherwise).
    struct Own
    {
        Folder folder;
        std::string name;
        std::vector<Folder> parts;
    };
    // Calls fn for each of the save's own folders of token, with its
    // companion folder and that folder's index (0: "Boreholes", 1:
    // "CrossSections"), until fn answers false.
    bool eachOwn(const std::string& token,
                 const std::function<bool(const Folder& parent, int k, Own& own, const std::string& name)>& fn);
    const Folder& ownOf(char folder, const Own* own, const std::string& target) const;
    // Each folder of the save: the own folders and their parts.
    void eachFolder(const std::function<void(const Folder&)>& fn) const;

    Own m_new[2], m_old[2];
    bool m_beside = true;
};

// The folders of saves' own (isOwnFolderName) in the companion folder that
// hold nothing of a save: empty, or holding no more than empty parts
// (numbered folders) and, in a folder of spellings, probe files. A save
// leaves one so where a file another program put in it kept it from being
// removed, once that file was removed by hand, or where it was killed
// while it asked the folder for spellings. The number of them; with
// remove, each is removed (with its parts and probe files), which the
// caller does only with the project's lock held, so that no save that
// runs has one of its folders taken.
int emptyOwnFolders(const Folder& companion, bool remove);

// The proof of a regular file that holds bytes, as a look at it found it.
FileProof proofOf(const std::string& bytes, const struct stat& info);

// What settling a journal did.
struct Tally
{
    int putInPlace = 0;  // new files moved to their targets
    int putBack = 0;     // replaced files put back
    int removed = 0;     // new files taken away, backups, temporaries, files of the save's removals
    int kept = 0;        // files of the save's removals kept: they changed since
};
enum class Settled
{
    Done,
    Doubt,   // the files are not what the journal says: nothing changed
    Failed   // a step failed; what was done stays, a second run goes on
};
// Finishes (committed) or undoes the save of a journal with a complete
// plan, deciding from what is on disk alone, and removes nothing but the
// files that are provably the save's own; the journal itself stays.
// Every step is repeatable.
Settled settle(const Journal& journal, const SaveFolders& folders, bool committed, Tally& tally,
               std::string& reason);
// What a save that put every new file in place itself (every move
// succeeded, the project file last) has left to do: its backups go, told
// by their names (it wrote them into the folders it made under its random
// token, with the lock held throughout, and no one else puts a file
// there), and the files of its removals, each proven as settle proves it.
Settled tidy(const Journal& journal, const SaveFolders& folders, Tally& tally, std::string& reason);

// The folder part of a path ("." for none) and its last part.
std::string folderPart(const std::string& path);
std::string namePart(const std::string& path);

// The journal's names: text with its "%XX" escapes undone (false for a
// broken escape); a name that can only stand for a file in one folder (not
// empty, "." or "..", no '/' or NUL, at most 255 bytes); text longer than
// end that ends with it.
bool unescape(const std::string& text, std::string& out);
bool isPlainName(const std::string& name);
bool endsWith(const std::string& text, const char* end);

// "what \"path\" (system error)".
std::string failure(const std::string& what, const std::string& path);

// Whether two looks found one file (device and inode), under whatever names.
inline bool sameNode(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}
} // namespace SaveJournal
