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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/files/RegularFile.h"

class CProject;

namespace CompanionFiles
{
enum class Kind
{
    Borehole,
    CrossSection
};

// "Boreholes" or "CrossSections".
const char* folderName(Kind kind);
// ".bhf" or ".csf".
const char* extension(Kind kind);

// The object's file in the data folder, under today's name form; "" for an
// empty data folder.
std::string pathIn(const std::string& dataFolder, Kind kind, const std::string& name);

// The data folder of the project as it is opened or saved: its file's folder
// and name without extension ("" for an empty path).
std::string dataFolderOf(const std::string& projectPath);

// The existing file of an object of the project being opened (see above);
// "" when there is none.
std::string find(const CProject& project, Kind kind, const std::string& name);
// The existing files of all objects of one kind of the project being
// opened, one per name ("" where there is none). Each folder was written
// under one naming (fileNameForms), which the objects' files in it tell:
// the naming that finds the most of them is taken, so a name whose form in
// another naming is that of another object ("a%25bc" is today's file of
// "a%bc" and an earlier version's file of "a%25bc") finds its own file.
// The other objects there take a file under another naming only when no
// object of the project names that file under the naming taken.
std::vector<std::string> findAll(const CProject& project, Kind kind, const std::vector<std::string>& names);

// Makes the folder when it is missing. False with a reason when it cannot
// be made or is no real folder (a symbolic link, a file).
bool makeRealFolder(const std::string& folder, std::string& reason);

// One save's companion files.
class Transaction
{
public:
    explicit Transaction(std::string dataFolder);
    // Discards what was staged and not committed.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // An object of the save. Its file is written when the units changed
    // (modified) or are not known to be in that file (unitFile, the file
    // they were last read from or written to, is another one or the file is
    // missing). bytes gives the file's content; committed is called after a
    // successful commit with the object's file. False, with the reason
    // naming the file, when the file cannot be written; nothing is in place
    // then.
    bool add(Kind kind, const std::string& name, const std::string& unitFile, bool modified,
             const std::function<std::string()>& bytes, const std::function<void(const std::string& file)>& committed,
             std::string& reason);
    // The file a deleted object was last tied to (its unitFile): removed
    // when this save is done, where it lies directly in the data folder's
    // folder of its kind and no object of the save uses it.
    void removeWhenSaved(Kind kind, const std::string& file);
    // Puts every staged file in place, the project file (staged at
    // projectPath with projectBytes) last, through a save journal
    // (SaveJournal.h); then tells each object its file and removes the files
    // that objects of this save were last tied to in the same folders
    // (renamed objects) and those of removeWhenSaved, where no object of the
    // save uses them. False with a reason when the files cannot be put in
    // place; the previous project then stays.
    bool commit(const std::string& projectPath, RegularFile::StagedWrite& project, const std::string& projectBytes,
                std::string& reason);

private:
    struct Entry;
    std::string m_dataFolder;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::pair<Kind, std::string>> m_removals;
    bool m_foldersChecked[2] = {false, false};
};
} // namespace CompanionFiles
