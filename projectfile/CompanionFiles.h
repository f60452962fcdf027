#pragma once
// The companion files of a project: one ".bhf" file per borehole in the
// data folder's "Boreholes" and one ".csf" file per cross section in its
// "CrossSections". File names come from the object names through
// safeFileName (model/SafeFileName.h).
//
// Opening finds a file in the data folder named after the project file and,
// failing that, in the folder named after the name stored in the project
// file (a project file copied or renamed beside its folder); in each folder
// under today's name form and then under the forms of earlier versions.
//
// Saving writes, replaces and removes only regular files inside real
// folders: a data folder, "Boreholes" or "CrossSections" that is a symbolic
// link is refused. A save is one transaction: every companion file that
// must be written is first written beside its target (nothing old is
// touched), then the project file likewise, and only when all of them were
// written are they put in place, the project file last, through a journal
// that lets the next open or save complete or undo a save that was cut
// short (SaveJournal.h). The files of deleted objects go with the save
// too, so what is on disk is always one saved project.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "model/UnitFileStamp.h"
#include "model/files/RegularFile.h"

class CProject;

namespace CompanionFiles
{
enum class Kind
{
    Borehole,
    CrossSection
};

// The largest companion file that is read or written: far more than the
// units of any borehole or cross section take (a few kB to a few MB), and
// little enough to be held, hashed and copied at once. A file beyond it is
// no file of this program's saves.
constexpr std::uint64_t kFileLimit = std::uint64_t(256) << 20;

// "Boreholes" or "CrossSections".
const char* folderName(Kind kind);

// The name in lower case, each UTF-8 character by the C.UTF-8 locale's
// table (ASCII alone without it); bytes that are not UTF-8 are kept. For
// the words of messages only: which names are one file, a folder that
// folds case says itself (its table is its own: exFAT folds the Greek
// final sigma with sigma, which this table keeps apart).
std::string foldedCase(const std::string& name);
// ".bhf" or ".csf".
const char* extension(Kind kind);

// The object's file in the data folder, under today's name form; "" for an
// empty data folder.
std::string pathIn(const std::string& dataFolder, Kind kind, const std::string& name);

// Paths for a question to the user: each on a line of its own in quotes,
// the first ten and how many more.
std::string listOfFiles(const std::vector<std::string>& paths);

// The data folder of the project as it is opened or saved: its file's folder
// and name without extension ("" for an empty path).
std::string dataFolderOf(const std::string& projectPath);

// Where an object's file was found: file, or "" and why (for the user): it
// was not found, or the files that could be its own are claimed by objects
// of other names too.
struct Found
{
    std::string file;
    std::string why;
};
// The existing file of an object of the project being opened (see above).
Found find(const CProject& project, Kind kind, const std::string& name);
// The existing files of all objects of one kind of the project file at
// projectPath, whose stored project name (the root's "name") is
// storedName, one per name. Each folder was written under one naming
// (fileNameForms), which the objects' files in it tell: the namings that
// account for the most files are taken, so a name whose form in another
// naming is that of another object ("a%25bc" is today's file of "a%bc" and
// an earlier version's file of "a%25bc") finds its own file. Where the
// namings taken disagree on whose a file is, or name one file for two
// objects of different names, no object gets it and each is told which
// objects claim it. An object without a file under the namings taken takes
// one under another naming only when no object names that file under a
// naming taken.
// An object that finds no file, where something that is no regular file
// stands at its name (a FIFO, a device, a folder), is told what stands there.
std::vector<Found> findAll(const std::string& projectPath, const std::string& storedName, Kind kind,
                           const std::vector<std::string>& names);
// The same for the project as it was last opened or saved: its path (its
// data path before it has one) and its name.
std::vector<Found> findAll(const CProject& project, Kind kind, const std::vector<std::string>& names);

// Makes the folder when it is missing. False with a reason when it cannot
// be made or is no real folder (a symbolic link, a file).
bool makeRealFolder(const std::string& folder, std::string& reason);

// Which project file a data folder belongs to: the name written in its
// marker (".orvex-data-folder"), or, in a folder of an earlier version
// without one, "<folder>.orvw" when that file stands beside it. A save of
// another project file into the owner's own data folder ("x.bak" beside
// "x.orvw", which share the folder "x") is refused with a reason, so that
// it cannot change or remove the owner's files; a save of the owner, into a
// folder whose owner is gone, or into a folder that is not the owner's data
// folder (a project copied by hand with its folder under another name, the
// marker copied along) writes the marker. Opening changes nothing.
bool claimDataFolder(const std::string& projectPath, std::string& reason);
// Whether the data folder of the project file at path is its own, by the
// marker (or, in a folder without one, by its name) as claimDataFolder
// reads it: a second project file beside the owner ("x.bak" beside
// "x.orvw") shares the owner's folder, where only the owner's lock keeps
// the owner's saves out.
bool ownsDataFolder(const std::string& projectPath);

// One save's companion files. known holds the files the project read or
// wrote, with what each held then (CProject::knownFiles); the commit adds
// those it writes.
class Transaction
{
public:
    Transaction(std::string dataFolder, std::unordered_map<std::string, UnitFileStamp>& known);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // An object of the save. Its file is written when the units changed
    // (modified) or are not known to be in that file (unitFile, the file
    // they were last read from or written to, is another one or the file is
    // missing). stamp is what unitFile held then: a file in place that
    // differs was changed by another program, and the save asks before it
    // overwrites it. bytes gives the file's content; committed is called
    // after a successful commit with the object's file and what it holds.
    // False, with the reason naming the file, when the file cannot be
    // written (a folder or link stands there, two objects of different
    // names or of one name with different units would share it: names too
    // long for a file name that end in one hash, or names whose files are
    // one file by its inode). Where the folder finds names without regard
    // to case, two names it takes for one file are refused by the commit,
    // before anything is written.
    bool add(Kind kind, const std::string& name, const std::string& unitFile, const UnitFileStamp& stamp,
             bool modified, const std::function<std::string()>& bytes,
             const std::function<void(const std::string& file, const UnitFileStamp& stamp)>& committed,
             std::string& reason);
    // What the file of the object added last holds once this save is done:
    // the bytes this save writes for it (made now and kept for the commit)
    // or, where the save leaves the file as it is, what the file held when
    // the object was last read from or written to it (known false when that
    // is not known). Objects of one name that share a file share its stamp.
    UnitFileStamp lastFileStamp();
    // The file a deleted object was last tied to (its unitFile, holding
    // stamp): removed when this save is done, where it lies directly in the
    // data folder's folder of its kind, no object of the save uses it and
    // it still holds what the object left there.
    void removeWhenSaved(Kind kind, const std::string& file, const UnitFileStamp& stamp);
    // Writes every file that must be written and the project file
    // (projectBytes at projectPath) and puts them in place, the project
    // file last, through a save journal (SaveJournal.h), with the project's
    // lock held by the caller; then tells each object its file and removes
    // the files that objects of this save were last tied to in the same
    // folders (renamed objects) and those of removeWhenSaved, where no
    // object of the save uses them. Where a folder folds case, the folder
    // is asked which names are one file (a rename it takes for the same
    // name keeps its file; two objects whose names are one file there are
    // refused, naming both). confirm is asked before files of
    // another program are overwritten: files of the project it changed, and
    // files at a target that the project never read or wrote (none: the
    // save is refused). False with a reason when the files cannot be put in
    // place (an empty reason: the user said no); the previous project then
    // stays.
    bool commit(const std::string& projectPath, const std::string& projectBytes,
                const std::function<bool(const std::string& question)>& confirm, std::string& reason);

private:
    struct Entry;
    std::string m_dataFolder;
    std::unordered_map<std::string, UnitFileStamp>& m_known;
    std::vector<std::unique_ptr<Entry>> m_entries;
    // Each target with its first entry.
    std::unordered_map<std::string, size_t> m_targets;
    std::vector<std::pair<Kind, std::string>> m_removals;
    std::vector<UnitFileStamp> m_removalStamps;
    bool m_foldersChecked[2] = {false, false};
    // Per kind: whether its folder folds case (-1: not looked yet; such a
    // folder is asked which names are one file before the commit), and
    // each target's first entry by the file it finds (device, inode).
    using Node = std::pair<unsigned long long, unsigned long long>;
    int m_foldsCase[2] = {-1, -1};
    std::map<Node, size_t> m_nodes[2];
};
} // namespace CompanionFiles
