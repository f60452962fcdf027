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
// written are they put in place, so a failed save leaves the previous
// project as it was.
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

// Removes an object's file from the project's own data folder (the one
// named after its file), under today's form and earlier ones. Nothing for a
// project never saved, for anything but a regular file, and when the data
// folder or the kind's folder is a symbolic link.
void remove(const CProject& project, Kind kind, const std::string& name);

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
    // Puts every staged file in place. False with a reason when one cannot
    // be (the files not yet in place are discarded).
    bool commit(std::string& reason);
    // Once the project file is in place too: tells each object its file,
    // then removes the files that objects of this save were last tied to in
    // the same folders (renamed objects) where no object of the save uses
    // them.
    void finish();

private:
    struct Entry;
    std::string m_dataFolder;
    std::vector<std::unique_ptr<Entry>> m_entries;
    bool m_foldersChecked[2] = {false, false};
};
} // namespace CompanionFiles
