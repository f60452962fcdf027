#pragma once
// The move phase of a project save, made safe against failures, kills and
// power loss.
//
// A save first writes every new file beside its target (temporary files,
// flushed to disk). Before the first of them is moved into place, the save
// writes a journal beside the project file (".<project file>.journal") that
// lists every pending move, the backup name of each file it replaces and the
// files to remove once the save is done. Then the companion files are moved
// (each replaced file kept under its backup name), then the project file,
// and then the backups and the listed files are removed and the journal
// last. The project file's appearance is the commit point: the journal
// holds the size and a hash of the new project file's bytes.
//
// A save or open that finds a journal left behind completes the moves when
// the project file in place is the new one and rolls them back when it is
// not, so the project on disk is always the old one or the new one, never a
// mix. Every step of both is repeatable: a kill during a completion or a
// rollback is finished by the next one. A journal names only files inside
// the project's own folders (base names, checked when read), so a journal
// brought along with a project cannot move or remove anything else.
//
// The file formats stay as they were: a program that knows nothing of the
// journal reads the project as it stands.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SaveJournal
{
// One file of the save put in place: folder is 'P' (the project file's
// folder), 'B' ("Boreholes") or 'C' ("CrossSections") of the data folder.
struct Move
{
    char folder = 'B';
    std::string temporary;  // base names in that folder
    std::string target;
    std::string backup;     // where the replaced file waits; may not exist
};

struct Removal
{
    char folder = 'B';
    std::string name;
};

struct Journal
{
    long long pid = 0;  // the saving process
    std::uint64_t projectSize = 0;
    std::uint64_t projectHash = 0;
    Move project;                // folder 'P'
    std::vector<Move> companions;
    std::vector<Removal> removals;
};

// The hash the journal keeps of the new project file.
std::uint64_t hashOf(const std::string& bytes);

// ".<file name>.journal" beside the project file.
std::string pathFor(const std::string& projectPath);

std::string format(const Journal& journal);
// False with a reason for anything but a journal this program wrote: bad
// header, a malformed line, a name that is no plain base name or that names
// no file of the kind the save writes there.
bool parse(const std::string& bytes, Journal& journal, std::string& reason);

// Where a save of the project file at path puts its files: the folder of
// the file the path finally names (links followed) and the data folder
// beside the path.
struct Places
{
    std::string projectFile;    // the file the path names, links followed
    std::string projectFolder;  // its folder
    std::string dataFolder;
    std::string journalFile;    // pathFor the path
    std::string folderOf(char folder) const;
};
bool placesOf(const std::string& projectPath, Places& places, std::string& reason);

// A name for a backup of the target in that folder, unused at the time.
std::string backupName(const std::string& folder, const std::string& target);

// Carries out a save's moves (the journal written first); the temporary
// files are its own from the call on. False with a reason when the journal
// cannot be written or a move fails; the moves done are then rolled back,
// the temporary files and the journal removed (the project stays the old
// one), or, when even that fails, the journal stays for the next open or
// save to settle.
bool run(const Journal& journal, const Places& places, std::string& reason);

// What a save or open does first: finishes a save that was interrupted
// (see above) and removes the temporary files and backups that killed
// saves of this project left behind (only names of this program's form,
// and none of a process still running). A journal of a save still running
// in another process is left alone (Settled). Unreadable (a journal this
// program did not write) and Failed (a move of the completion or rollback
// failed) come with a reason; the files are then left alone.
enum class Recovery
{
    Settled,
    Unreadable,
    Failed
};
Recovery recover(const std::string& projectPath, std::string& reason);

// Fault injection for tests: each step that changes something on disk
// during run and recover calls the hook first with its kind ("journal",
// "link", "rename", "unlink"); false makes the step fail as the system
// would. An empty hook (the default) lets every step run.
void setStepHook(std::function<bool(const char* step)> hook);
} // namespace SaveJournal
