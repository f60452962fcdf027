#pragma once
// The move phase of a project save, made safe against failures, kills,
// power loss, a second saver on another machine and journals this program
// did not write.
//
// A save holds the project's lock (SaveLock.h) from its first step to its
// last. It writes a journal beside the project file (".<project file>
// .journal", created without following links and never over something that
// stands there) in two records, each flushed to disk before the next step:
//
//   the plan: a random token for this save, who saves (host, pid, start),
//   every companion file to write with the size, hash and inode of the file
//   it replaces, and every file to remove with its size, hash and inode;
//   the staged record: the size, hash and inode of each new file, written
//   under a name made of the target and the token: a companion file in the
//   save's own folder ".<token>.new" inside its target's folder (in a
//   numbered part of it, for a save of many files there: partsFor), the
//   project file beside its target.
//
// Where a file cannot be written to once it was made (fusefat), the staged
// record is not appended: the whole journal is made anew under a scratch
// name with the token and renamed over the plan.
//
// Each replaced file is kept under a backup name (named after the target
// and the token, in the save's folder ".<token>.old" beside ".<token>.new")
// before the staged record is written: a hard link where the
// folder has them, else a copy, written and flushed with the new files, whose
// size, hash and inode the staged record keeps too. Then the new files are
// renamed into place, the project file last (the commit point), and then the
// backups (on exFAT through FUSE their folder renamed first, see
// doneFolderName), the files to remove and the save's two folders go, the
// journal last. A new file whose
// target had no file when the save was planned goes in only where that
// target is still free (renameat2 without replacing, else a second name made
// by link, else a look just before the rename, on folders that have
// neither); a file that appeared there meanwhile is another program's, and
// the save asks before it replaces it, as for any file it never read.
//
// A recovery (the next open or save) finishes or undoes a save left behind.
// It decides from the files on disk alone: each file it renames or removes
// must be exactly one the journal describes (a regular file of that size,
// hash and inode, or a scratch name carrying the journal's token; the inode
// only where the folder keeps inode numbers, which folders without hard
// links, FAT and exFAT, do not), so every
// step is repeatable, a second recovery after one cut short changes only
// what is left to change, and a journal that does not describe what is on
// disk (a stale one, one brought along, a hand-made one) changes nothing:
// the open reads what it can and the user is told which save was
// interrupted and what to do. Only files a journal names are ever removed,
// and of folders only the save's own two, once empty (and those of other
// saves left empty, once no save holds the lock: see recover). A journal
// whose bytes a power cut kept from the disk reads as NUL bytes from where
// they stopped: cut there, it is settled as a journal cut short by a kill.
//
// A journal of format 2 ("orvex save journal 2") is settled as above, with
// its scratch files beside their targets, where that format put them.
//
// A journal of the format before ("orvex save journal 1") names its files
// without proof of their content: a recovery of it puts back or takes away
// only the save's own scratch files (named after their target and the
// saver's process) where they stand as that save leaves them, never puts a
// file in place and never removes a file of its removals; what it leaves
// for want of proof it lists for the user.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SaveJournal
{
// What the journal knows of one file.
struct FileProof
{
    bool present = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::uint64_t inode = 0;
};

// One companion file of the save; folder is 'B' ("Boreholes") or 'C'
// ("CrossSections") of the data folder.
struct Move
{
    char folder = 'B';
    std::string target;  // base name
    FileProof old;       // the file it replaces, when there is one
    FileProof fresh;     // the new file (staged record)
    // The backup of old (staged record): old itself under a second name
    // (a hard link), or a copy of it where the folder has no hard links.
    FileProof backup;
};

struct Removal
{
    char folder = 'B';
    std::string name;
    FileProof file;
};

struct Journal
{
    bool staged = false;  // the staged record is complete
    std::string token;    // 16 hexadecimal digits
    std::string host;
    long long pid = 0;
    long long started = 0;  // seconds since 1970
    // The scratch files of the companion folders stand in folders of
    // their own (scratchFolderName); false for a journal of format 2,
    // whose scratch files stand beside their targets.
    bool scratchFolders = true;
    std::string projectTarget;  // base name of the project file
    FileProof project;          // the new project file (staged record)
    std::vector<Move> moves;
    std::vector<Removal> removals;
    bool cutShortInPlan = false;  // parse refused it as cut short inside its plan record
};

// The largest journal that is read: a plan of a save of far more files than
// any project holds.
constexpr std::size_t kJournalReadLimit = std::size_t(64) << 20;
// The largest project file a save writes: the document of millions of
// boreholes. A journal that records a larger one, or a companion file
// larger than CompanionFiles::kFileLimit, is no journal of a save of this
// program, and no file it names is read.
constexpr std::uint64_t kProjectFileLimit = std::uint64_t(1) << 30;

// The hash the journal keeps of a file's bytes (64-bit FNV-1a).
std::uint64_t hashOf(const std::string& bytes);

// A name kept short enough for any file system: names over 200 bytes are
// cut and end in a hash of the whole name, so two long names never share
// one form.
std::string shortName(const std::string& name);
// ".<project file>.journal" and ".<project file>.lock" beside the project
// file (given by its path).
std::string pathFor(const std::string& projectPath);
std::string lockPathFor(const std::string& projectPath);
// The scratch names of a save: ".<target>.<token>.tmp" and
// ".<target>.<token>.bak".
std::string temporaryName(const std::string& target, const std::string& token);
std::string backupName(const std::string& target, const std::string& token);
// The folders a save makes in each companion folder it writes to, for its
// new files (".<token>.new") and for the backups of the files they replace
// (".<token>.old"), under the scratch names above. A folder of a few
// thousand files grows slow to change on FAT and exFAT through FUSE (each
// look-up walks the whole folder): kept apart, the companion folder never
// holds more than its own files.
std::string scratchFolderName(const std::string& token);
std::string backupFolderName(const std::string& token);
// The name the backups' folder takes once the project file is in place,
// before its files are removed (".<token>.done"), on exFAT through FUSE
// (setSetAsideEverywhere): there a look-up walks a folder's entries from the
// one renamed or made last, and the save has just renamed every new file
// into the companion folder. A recovery finds the backups under either name.
std::string doneFolderName(const std::string& token);
// A save of many files in one companion folder spreads them over numbered
// subfolders of its own two ("0", "1", ...), about filesPerPart() each: on
// FAT and exFAT each look-up and each new name walks its folder, so a few
// hundred names per folder keep every step short. The number of parts
// follows from the number of the save's files in that folder, and a file's
// part from its target's name, so a recovery finds them from the journal
// alone; up to twice filesPerPart() files there is one part, the own folder
// itself.
std::size_t partsFor(std::size_t files);
std::size_t partOf(const std::string& target, std::size_t parts);
std::string partFolderName(std::size_t part);
std::size_t filesPerPart();
// For tests: spreads the scratch files of small saves too (0: as a save
// does).
void setFilesPerPart(std::size_t files);
// A save renames its backups' folder (doneFolderName) only on a block file
// system through FUSE ("fuseblk", as exfat-fuse mounts): there it spares a
// walk of the companion folder for each backup, elsewhere it spares
// nothing, and fusefat loses what a folder it renames holds. For tests:
// everywhere.
void setSetAsideEverywhere(bool everywhere);
bool setAsideEverywhere();
// The folder in which a save asks a companion folder which names it takes
// for one file (".<token>.names", CompanionFiles::Transaction), and the
// text of each probe file made there: the number of the name it stands
// for. A probe file holds nothing else.
std::string spellingFolderName(const std::string& token);
std::string spellingProbe(std::size_t index);
// The number a probe file's bytes hold; false for bytes no probe holds.
bool readSpellingProbe(const std::string& bytes, std::size_t& index);
// Whether name is that of a folder of a save's own (".<token>.new",
// ".<token>.old", ".<token>.done", ".<token>.names"; token: 16 hexadecimal
// digits).
bool isOwnFolderName(const std::string& name);
// A fresh random token.
std::string newToken();

// The plan record, and plan and staged record when journal.staged.
std::string format(const Journal& journal);
std::string formatStaged(const Journal& journal);
// False with a reason for anything but a journal of this format: a wrong
// header, a malformed line, a name that is no plain base name or names no
// file of the kind the save writes there, a name twice, a file larger than
// a save writes. A plan record without its staged record reads with staged
// false; a journal cut short inside its plan record (empty, or cut inside
// its first line, included: a save killed as it began its journal) is
// refused with cutShortInPlan set. NUL bytes from some point to the end
// are bytes a power cut kept from the disk: the journal ends where they
// begin (a plan whole before them is a plan without its staged record).
bool parse(const std::string& bytes, Journal& journal, std::string& reason);

// Where a save of the project file at path puts its files: the folder of
// the file the path finally names (links followed) and the data folder and
// journal beside the path.
struct Places
{
    std::string projectFile;    // the file the path names, links followed
    std::string projectFolder;  // its folder
    std::string dataFolder;
    std::string journalFile;    // pathFor the path
    std::string lockFile;       // lockPathFor the path
    std::string folderOf(char folder) const;
};
bool placesOf(const std::string& projectPath, Places& places, std::string& reason);

// What a recovery did, for the user (message is empty for Nothing).
struct Outcome
{
    enum class Kind
    {
        Nothing,    // no journal
        Undone,     // the interrupted save was undone: the earlier save opens
        Completed,  // the interrupted save was finished: it opens
        Busy,       // a save of the project runs now (here or elsewhere)
        Refused,    // the files are not what the journal says: nothing changed
        Failed      // a step failed part-way; repeatable by the next open
    };
    Kind kind = Kind::Nothing;
    std::string message;
    // Settled, with files left on disk that a journal of the format before
    // could not show were its save's own (the message lists them).
    bool leftUnproven = false;
    bool settled() const { return kind == Kind::Nothing || kind == Kind::Undone || kind == Kind::Completed; }
    // The user has something to check.
    bool warns() const { return !settled() || leftUnproven; }
};

// Who settles a save left behind: an open, which then shows the project,
// or a save, which then writes it (or is refused). The message says what
// happened in the words of the one who shows it.
enum class Settler
{
    Open,
    Save
};

// Settles a save of the project file left behind (see above). Without
// lockHeld the project's lock is taken for the time of the recovery,
// waiting up to waitMs for a save that holds it; a save holding it still
// makes the outcome Busy and changes nothing. Either way, the save's own
// folders that other saves left empty (".<token>.new", ".<token>.old",
// ".<token>.done" and their parts, once a file another program put in them
// was removed) go, when no save holds the lock.
Outcome recover(const std::string& projectPath, bool lockHeld, int waitMs = 2000, Settler by = Settler::Open);

// One file a save writes and one it removes.
struct Write
{
    char folder = 'B';
    std::string target;                     // base name
    std::function<std::string()> bytes;     // the content, asked for once
    // What the file is of, for the user ("the borehole \"B1\""): named
    // where the folder does not take the file's name.
    std::string object;
    // The file as this program last read or wrote it, when the target is
    // that file: a target whose content differs was changed by another
    // program. Without it, the target is no file this program read or
    // wrote: a file that stands there is another program's, unless it
    // holds the very bytes the save writes.
    bool known = false;
    std::uint64_t knownSize = 0, knownHash = 0;
    FileProof written;  // filled on success
};
struct Remove
{
    char folder = 'B';
    std::string name;
    bool known = false;
    std::uint64_t knownSize = 0, knownHash = 0;
};
// The question a save may ask before it overwrites files of another
// program: those this program read or wrote that were changed on disk
// since (changed), and those it never read or wrote (unknown); true:
// overwrite them.
using ConfirmChanged =
    std::function<bool(const std::vector<std::string>& changed, const std::vector<std::string>& unknown)>;

// Carries out a save with the project's lock held: the journal, the staged
// files, the moves, the commit and the tidying (see above). False with a
// reason naming the file when something cannot be written or moved (where
// the folder's file system does not take a file's name, every such file
// with its object, and nothing is moved); the
// save is then undone (the project stays the old one) or, when even that
// fails, the journal stays for the next open or save to settle. A "no" to
// confirmChanged answers false with an empty reason; without it, a save
// that would overwrite another program's file is refused. Files of
// removals that changed since this program last saw them are kept.
bool save(const std::string& projectPath, const std::string& projectBytes, std::vector<Write>& writes,
          const std::vector<Remove>& removals, const ConfirmChanged& confirmChanged, std::string& reason);

// Fault injection for tests: each step that changes something on disk
// during save and recover calls the hook first with its kind ("journal",
// "create", "link", "rename", "unlink", "lock"; "rename-new" for a rename
// that must not replace a file); false makes the step fail as the system
// would. An empty hook (the default) lets every step run.
void setStepHook(std::function<bool(const char* step)> hook);
// The hook's verdict on a step: when it fails, errno is what the hook set
// (EPERM for a folder without hard links, say), EIO when it set none.
bool allowed(const char* step);

// Where the save looks up a companion file by its path: the path itself,
// or, with a lookup hook set (tests), the path the hook gives for it, as a
// folder that folds case finds "B2.bhf" for "b2.bhf".
void setLookupHook(std::function<std::string(const std::string& path)> hook);
std::string lookupPath(const std::string& path);
} // namespace SaveJournal
