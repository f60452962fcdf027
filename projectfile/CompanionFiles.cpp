#include "projectfile/CompanionFiles.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "model/CProject.h"
#include "model/SafeFileName.h"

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

bool isRealFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

std::string find(const CProject& project, Kind kind, const std::string& name)
{
    const std::string& projectPath = projectPathOf(project);
    if (projectPath.empty())
        return std::string();
    // The folder named after the file, then those named after the stored
    // project name (as earlier versions wrote it).
    std::vector<std::string> folders{dataFolderOf(projectPath)};
    const std::string parent = parentOf(projectPath);
    for (const std::string& form : formsOf(project.name))
    {
        const std::string folder = parent.empty() ? form : join(parent, form);
        bool seen = false;
        for (const std::string& f : folders)
            seen = seen || f == folder;
        if (!seen && !form.empty())
            folders.push_back(folder);
    }
    const std::vector<std::string> forms = formsOf(name);
    for (const std::string& folder : folders)
        for (const std::string& form : forms)
        {
            const std::string path = join(join(folder, folderName(kind)), form + extension(kind));
            if (RegularFile::exists(path))
                return path;
        }
    return std::string();
}

void remove(const CProject& project, Kind kind, const std::string& name)
{
    // A project never saved has no data folder of its own: its path may
    // name another project's.
    const std::string& projectPath = projectPathOf(project);
    if (project.neverSaved || projectPath.empty())
        return;
    const std::string data = dataFolderOf(projectPath);
    const std::string folder = join(data, folderName(kind));
    if (!isRealFolder(data) || !isRealFolder(folder))
        return;
    for (const std::string& form : formsOf(name))
    {
        const std::string path = join(folder, form + extension(kind));
        if (isRegularNoLink(path))
            ::unlink(path.c_str());
    }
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

bool Transaction::commit(std::string& reason)
{
    for (auto& e : m_entries)
    {
        if (e->staged.temporary.empty())
            continue;
        std::string why;
        if (!RegularFile::commitWrite(e->staged, why))
        {
            reason = std::string("the ") + objectWord(e->kind) + " file \"" + e->target + "\" cannot be put in place: " + why;
            return false;
        }
    }
    return true;
}

void Transaction::finish()
{
    for (auto& e : m_entries)
        if (e->committed)
            e->committed(e->target);
    for (const auto& e : m_entries)
    {
        const std::string& old = e->previousFile;
        if (old.empty() || old == e->target || !isDirectlyInside(old, join(m_dataFolder, folderName(e->kind))))
            continue;
        // Compared as files, not as spellings of paths: a file that any
        // object of the save now uses stays.
        struct stat gone;
        if (::lstat(old.c_str(), &gone) != 0 || !S_ISREG(gone.st_mode))
            continue;
        bool used = false;
        for (const auto& other : m_entries)
        {
            struct stat info;
            used = used || (::stat(other->target.c_str(), &info) == 0 && info.st_dev == gone.st_dev &&
                             info.st_ino == gone.st_ino);
        }
        if (!used)
            ::unlink(old.c_str());
    }
}
} // namespace CompanionFiles
