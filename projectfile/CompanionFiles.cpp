#include "projectfile/CompanionFiles.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "model/CProject.h"
#include "model/SafeFileName.h"
#include "projectfile/SaveJournal.h"

namespace CompanionFiles
{
namespace
{
std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Today's form first, then the forms of earlier versions.
std::vector<std::string> formsOf(const std::string& name)
{
    std::vector<std::string> forms{safeFileName(name)};
    for (std::string& f : earlierSafeFileNames(name))
        forms.push_back(std::move(f));
    return forms;
}

bool isRegularNoLink(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const std::string& projectPathOf(const CProject& project)
{
    return project.path.empty() ? project.dataPath : project.path;
}

const char* objectWord(Kind kind)
{
    return kind == Kind::Borehole ? "borehole" : "cross section";
}
} // namespace

const char* folderName(Kind kind)
{
    return kind == Kind::Borehole ? "Boreholes" : "CrossSections";
}

const char* extension(Kind kind)
{
    return kind == Kind::Borehole ? ".bhf" : ".csf";
}

std::string pathIn(const std::string& dataFolder, Kind kind, const std::string& name)
{
    if (dataFolder.empty())
        return std::string();
    return join(join(dataFolder, folderName(kind)), safeFileName(name) + extension(kind));
}

std::string dataFolderOf(const std::string& projectPath)
{
    if (projectPath.empty())
        return std::string();
    const size_t slash = projectPath.rfind('/');
    const std::string file = slash == std::string::npos ? projectPath : projectPath.substr(slash + 1);
    const size_t dot = file.rfind('.');
    const std::string name = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    return slash == std::string::npos ? name : projectPath.substr(0, slash + 1) + name;
}

std::vector<std::string> findAll(const CProject& project, Kind kind, const std::vector<std::string>& names)
{
    std::vector<std::string> found(names.size());
    const std::string& projectPath = projectPathOf(project);
    if (projectPath.empty())
        return found;
    // The folder named after the file, then those named after the stored
    // project name (as earlier versions wrote it).
    std::vector<std::string> folders{dataFolderOf(projectPath)};
    const std::string parent = parentOf(projectPath);
    for (const std::string& form : formsOf(project.name))
    {
        const std::string folder = parent.empty() ? form : join(parent, form);
        if (!form.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    std::vector<std::vector<std::string>> forms;
    for (const std::string& name : names)
        forms.push_back(fileNameForms(name));

    for (const std::string& data : folders)
    {
        const std::string folder = join(data, folderName(kind));
        const auto fileOf = [&](size_t k, int layout) {
            const std::string& form = forms[k][static_cast<size_t>(layout)];
            return form.empty() ? std::string() : join(folder, form + extension(kind));
        };
        std::vector<std::vector<char>> exists(names.size(), std::vector<char>(kFileNameLayouts, 0));
        int counts[kFileNameLayouts] = {};
        for (size_t k = 0; k < names.size(); ++k)
            for (int layout = 0; layout < kFileNameLayouts && found[k].empty(); ++layout)
            {
                const std::string file = fileOf(k, layout);
                exists[k][layout] = !file.empty() && RegularFile::exists(file);
                counts[layout] += exists[k][layout];
            }
        int taken = 0;
        for (int layout = 1; layout < kFileNameLayouts; ++layout)
            if (counts[layout] > counts[taken])
                taken = layout;
        if (counts[taken] == 0)
            continue;
        // Under the naming taken, each file is its object's.
        std::vector<std::string> claimed;
        for (size_t k = 0; k < names.size(); ++k)
            claimed.push_back(forms[k][static_cast<size_t>(taken)]);
        for (size_t k = 0; k < names.size(); ++k)
            if (found[k].empty() && exists[k][taken])
                found[k] = fileOf(k, taken);
        // Another naming only for a file no object names under it.
        for (size_t k = 0; k < names.size(); ++k)
            for (int layout = 0; layout < kFileNameLayouts && found[k].empty(); ++layout)
            {
                if (!exists[k][layout])
                    continue;
                const std::string& form = forms[k][static_cast<size_t>(layout)];
                bool other = false;
                for (size_t j = 0; j < names.size(); ++j)
                    other = other || (names[j] != names[k] && claimed[j] == form);
                for (size_t j = 0; j < names.size(); ++j)
                    other = other || (names[j] != names[k] && found[j] == fileOf(k, layout));
                if (!other)
                    found[k] = fileOf(k, layout);
            }
    }
    return found;
}

std::string find(const CProject& project, Kind kind, const std::string& name)
{
    return findAll(project, kind, {name}).front();
}

bool makeRealFolder(const std::string& folder, std::string& reason)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
    {
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        {
            reason = "the folder \"" + folder + "\" cannot be made (" + std::strerror(errno) + ")";
            return false;
        }
        if (::lstat(folder.c_str(), &info) != 0)
        {
            reason = "the folder \"" + folder + "\" cannot be made (" + std::strerror(errno) + ")";
            return false;
        }
    }
    if (S_ISLNK(info.st_mode))
    {
        reason = "\"" + folder + "\" is a symbolic link; the project's files are written only into real folders";
        return false;
    }
    if (!S_ISDIR(info.st_mode))
    {
        reason = "\"" + folder + "\" is not a folder";
        return false;
    }
    return true;
}

struct Transaction::Entry
{
    Kind kind = Kind::Borehole;
    std::string name;
    std::string target;
    std::string previousFile;
    std::function<std::string()> bytes;
    std::function<void(const std::string&)> committed;
    RegularFile::StagedWrite staged;
};

Transaction::Transaction(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {}

Transaction::~Transaction()
{
    for (auto& e : m_entries)
        RegularFile::discardWrite(e->staged);
}

bool Transaction::add(Kind kind, const std::string& name, const std::string& unitFile, bool modified,
                      const std::function<std::string()>& bytes,
                      const std::function<void(const std::string& file)>& committed, std::string& reason)
{
    const int k = kind == Kind::Borehole ? 0 : 1;
    if (!m_foldersChecked[k])
    {
        if (!makeRealFolder(m_dataFolder, reason) || !makeRealFolder(join(m_dataFolder, folderName(kind)), reason))
            return false;
        m_foldersChecked[k] = true;
    }
    auto entry = std::make_unique<Entry>();
    entry->kind = kind;
    entry->name = name;
    entry->target = pathIn(m_dataFolder, kind, name);
    entry->previousFile = unitFile;
    entry->bytes = bytes;
    entry->committed = committed;

    // Two objects of one name share one file: only when their units are the
    // same (an older project that holds a name twice) can it hold both.
    for (const auto& other : m_entries)
    {
        if (other->target != entry->target)
            continue;
        if (other->bytes() != bytes())
        {
            // Names too long for a file name are cut and end in a hash,
            // which two names may share.
            if (other->name != name)
                reason = std::string("the file names of the ") + objectWord(kind) + "s \"" + other->name +
                         "\" and \"" + name + "\" collide: both would be \"" + entry->target +
                         "\"; rename one of them";
            else
                reason = std::string("two ") + objectWord(kind) + "s are named \"" + name +
                         "\"; their units would share the file \"" + entry->target + "\"";
            return false;
        }
        m_entries.push_back(std::move(entry));
        return true;
    }

    const bool inFile = !modified && unitFile == entry->target && isRegularNoLink(entry->target);
    if (!inFile)
    {
        struct stat info;
        std::string why;
        if (::lstat(entry->target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            why = S_ISLNK(info.st_mode) ? "a symbolic link stands there" : S_ISDIR(info.st_mode) ? "a folder stands there"
                                                                                                 : "it is not a regular file";
        else
            RegularFile::stageWrite(entry->target, bytes(), entry->staged, why);
        if (!why.empty())
        {
            reason = std::string("the ") + objectWord(kind) + " file \"" + entry->target + "\" cannot be written: " + why;
            return false;
        }
    }
    m_entries.push_back(std::move(entry));
    return true;
}

void Transaction::removeWhenSaved(Kind kind, const std::string& file)
{
    if (!file.empty())
        m_removals.emplace_back(kind, file);
}

bool Transaction::commit(const std::string& projectPath, RegularFile::StagedWrite& project,
                         const std::string& projectBytes, std::string& reason)
{
    SaveJournal::Places places;
    if (!SaveJournal::placesOf(projectPath, places, reason))
        return false;
    const auto folderLetter = [](Kind kind) { return kind == Kind::Borehole ? 'B' : 'C'; };
    const auto baseName = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };

    SaveJournal::Journal journal;
    journal.pid = static_cast<long long>(::getpid());
    journal.projectSize = projectBytes.size();
    journal.projectHash = SaveJournal::hashOf(projectBytes);
    journal.project.folder = 'P';
    journal.project.temporary = baseName(project.temporary);
    journal.project.target = baseName(places.projectFile);
    journal.project.backup = SaveJournal::backupName(places.projectFolder, journal.project.target);
    for (const auto& e : m_entries)
    {
        if (e->staged.temporary.empty())
            continue;
        SaveJournal::Move m;
        m.folder = folderLetter(e->kind);
        m.temporary = baseName(e->staged.temporary);
        m.target = baseName(e->target);
        m.backup = SaveJournal::backupName(places.folderOf(m.folder), m.target);
        journal.companions.push_back(std::move(m));
    }

    // The files objects of the save leave behind (renamed ones) and those
    // of deleted objects, where no object of the save uses them: compared
    // as files, not as spellings of paths.
    std::vector<std::pair<Kind, std::string>> candidates = m_removals;
    for (const auto& e : m_entries)
        if (!e->previousFile.empty() && e->previousFile != e->target)
            candidates.emplace_back(e->kind, e->previousFile);
    for (const auto& [kind, file] : candidates)
    {
        struct stat gone;
        if (!isDirectlyInside(file, join(m_dataFolder, folderName(kind))) || ::lstat(file.c_str(), &gone) != 0 ||
            !S_ISREG(gone.st_mode))
            continue;
        bool used = false;
        for (const auto& other : m_entries)
        {
            struct stat info;
            used = used || other->target == file ||
                   (::stat(other->target.c_str(), &info) == 0 && info.st_dev == gone.st_dev &&
                    info.st_ino == gone.st_ino);
        }
        bool listed = false;
        for (const SaveJournal::Removal& r : journal.removals)
            listed = listed || (r.folder == folderLetter(kind) && r.name == baseName(file));
        if (!used && !listed)
            journal.removals.push_back({folderLetter(kind), baseName(file)});
    }

    // From here on the journal's run owns the temporary files.
    const bool ok = SaveJournal::run(journal, places, reason);
    project.temporary.clear();
    for (auto& e : m_entries)
        e->staged.temporary.clear();
    if (!ok)
        return false;
    for (auto& e : m_entries)
        if (e->committed)
            e->committed(e->target);
    return true;
}
} // namespace CompanionFiles
