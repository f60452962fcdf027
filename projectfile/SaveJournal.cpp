#include "projectfile/SaveJournal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/files/RegularFile.h"
#include "projectfile/CompanionFiles.h"

namespace SaveJournal
{
namespace
{
const char kHeader[] = "orvex save journal 1";
const std::size_t kMaxJournalBytes = 64u << 20;
// Temporary files and backups are named after their target cut to this
// many bytes (RegularFile::stageWrite does the same).
const std::size_t kBaseBytes = 200;

std::function<bool(const char*)>& hook()
{
    static std::function<bool(const char*)> h;
    return h;
}

bool allowed(const char* step)
{
    if (hook() && !hook()(step))
    {
        errno = EIO;
        return false;
    }
    return true;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string folderPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string namePart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string cutBase(std::string base)
{
    if (base.size() > kBaseBytes)
        base.resize(kBaseBytes);
    return base;
}

bool present(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool isRegular(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isRealFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool renamed(const std::string& from, const std::string& to)
{
    return allowed("rename") && std::rename(from.c_str(), to.c_str()) == 0;
}

bool linked(const std::string& from, const std::string& to)
{
    return allowed("link") && ::link(from.c_str(), to.c_str()) == 0;
}

// Removed, or not there in the first place.
bool removed(const std::string& path)
{
    if (!present(path))
        return true;
    return allowed("unlink") && (::unlink(path.c_str()) == 0 || errno == ENOENT);
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0)
    {
        // The renames are done; only their durability is less certain.
    }
    ::close(fd);
}

std::string failure(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\" (" + std::strerror(errno) + ")";
}

// Journal names: bytes that would break a line or a field are "%XX".
std::string escape(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '%')
        {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
        else
            out += c;
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || hexDigit(text[i + 1]) < 0 || hexDigit(text[i + 2]) < 0)
            return false;
        out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
        i += 2;
    }
    return true;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size())
    {
        const std::size_t end = line.find(' ', i);
        out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos)
            break;
        i = end + 1;
    }
    return out;
}

bool parseNumber(const std::string& text, unsigned long long& value, int base)
{
    // Digits only: strtoull alone would pass over blanks and take a sign.
    if (text.empty() || text.size() > 20)
        return false;
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && !(base == 16 && hexDigit(c) >= 0))
            return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text.c_str(), &end, base);
    return errno == 0 && end == text.c_str() + text.size() && (base != 10 || value <= 0x7FFFFFFFFFFFFFFFull);
}

// ".<base>.<word><digits>_<digits>": what stageWrite (word "tmp") and the
// backups (word "bak") name their files. The pid is given back.
bool isOwnScratchName(const std::string& name, const char* word, long long* pid = nullptr)
{
    if (name.size() < 2 || name[0] != '.')
        return false;
    const std::size_t under = name.rfind('_');
    if (under == std::string::npos || under + 1 >= name.size())
        return false;
    for (std::size_t i = under + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    const std::string marker = std::string(".") + word;
    const std::size_t at = name.rfind(marker, under);
    if (at == std::string::npos || at == 0 || at + marker.size() >= under)
        return false;
    for (std::size_t i = at + marker.size(); i < under; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    if (pid)
    {
        unsigned long long value = 0;
        if (!parseNumber(name.substr(at + marker.size(), under - at - marker.size()), value, 10))
            return false;
        *pid = static_cast<long long>(value);
    }
    return true;
}

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.size() <= 255;
}

const char* extensionOf(char folder)
{
    return folder == 'B' ? ".bhf" : folder == 'C' ? ".csf" : "";
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool processRuns(long long pid)
{
    if (pid <= 0 || pid == static_cast<long long>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool parseMove(const std::vector<std::string>& f, std::size_t first, char folder, Move& move, std::string& reason)
{
    move.folder = folder;
    if (!unescape(f[first], move.temporary) || !unescape(f[first + 1], move.target) ||
        !unescape(f[first + 2], move.backup))
    {
        reason = "a name is malformed";
        return false;
    }
    if (!isPlainName(move.temporary) || !isPlainName(move.target) || !isPlainName(move.backup))
    {
        reason = "a name is no plain file name";
        return false;
    }
    if (!isOwnScratchName(move.temporary, "tmp") || !isOwnScratchName(move.backup, "bak"))
    {
        reason = "a temporary file or backup is not named as this program names them";
        return false;
    }
    if (folder != 'P' && !endsWith(move.target, extensionOf(folder)))
    {
        reason = "a target is no file of its folder's kind";
        return false;
    }
    return true;
}

// The moves rolled back, last first: each file it replaced is back, each
// new file back under its temporary name and then removed; the new project
// file's temporary file goes too. Repeatable at every step.
bool rollBack(const Journal& journal, const Places& places, std::string& reason)
{
    for (auto it = journal.companions.rbegin(); it != journal.companions.rend(); ++it)
    {
        const std::string folder = places.folderOf(it->folder);
        const std::string temporary = join(folder, it->temporary), target = join(folder, it->target),
                          backup = join(folder, it->backup);
        if (!present(temporary) && present(target) && !renamed(target, temporary))
        {
            reason = failure("the new file cannot be taken back from", target);
            return false;
        }
        // A backup that is the target itself (linked, not yet replaced) is
        // left by rename and removed after.
        if (present(backup) && (!renamed(backup, target) || !removed(backup)))
        {
            reason = failure("the old file cannot be put back at", target);
            return false;
        }
        if (!removed(temporary))
        {
            reason = failure("the temporary file cannot be removed:", temporary);
            return false;
        }
    }
    const std::string projectTemporary = join(places.projectFolder, journal.project.temporary);
    if (!removed(projectTemporary))
    {
        reason = failure("the temporary file cannot be removed:", projectTemporary);
        return false;
    }
    for (const char folder : {'B', 'C'})
        syncFolder(places.folderOf(folder));
    return true;
}

// The moves completed: what is still waiting goes into place, then the
// backups and the files of removed and renamed objects go. Repeatable.
bool complete(const Journal& journal, const Places& places, std::string& reason)
{
    for (const Move& m : journal.companions)
    {
        const std::string folder = places.folderOf(m.folder);
        const std::string temporary = join(folder, m.temporary);
        if (present(temporary) && !renamed(temporary, join(folder, m.target)))
        {
            reason = failure("the file cannot be put in place:", join(folder, m.target));
            return false;
        }
    }
    for (const char folder : {'B', 'C'})
        syncFolder(places.folderOf(folder));
    const std::string projectTemporary = join(places.projectFolder, journal.project.temporary);
    if (present(projectTemporary) && !renamed(projectTemporary, places.projectFile))
    {
        reason = failure("the project file cannot be put in place:", places.projectFile);
        return false;
    }
    syncFolder(places.projectFolder);
    for (const Move& m : journal.companions)
        if (!removed(join(places.folderOf(m.folder), m.backup)))
        {
            reason = failure("the backup cannot be removed:", join(places.folderOf(m.folder), m.backup));
            return false;
        }
    for (const Removal& r : journal.removals)
    {
        const std::string path = join(places.folderOf(r.folder), r.name);
        if (!isRegular(path))
            continue;
        // A file that a file of the save now is stays.
        struct stat gone, info;
        bool used = ::lstat(path.c_str(), &gone) != 0;
        for (const Move& m : journal.companions)
            used = used || (m.folder == r.folder && m.target == r.name) ||
                   (::lstat(join(places.folderOf(m.folder), m.target).c_str(), &info) == 0 &&
                    info.st_dev == gone.st_dev && info.st_ino == gone.st_ino);
        if (!used && !removed(path))
        {
            reason = failure("the file cannot be removed:", path);
            return false;
        }
    }
    for (const char folder : {'B', 'C'})
        syncFolder(places.folderOf(folder));
    return true;
}

bool removeJournal(const std::string& path, std::string& reason)
{
    if (!removed(path))
    {
        reason = failure("the save journal cannot be removed:", path);
        return false;
    }
    syncFolder(folderPart(path));
    return true;
}

// Temporary files and backups of killed saves of this project.
void removeLeftovers(const Places& places)
{
    const auto sweep = [](const std::string& folder, const std::function<bool(const std::string&)>& ours) {
        if (!isRealFolder(folder))
            return;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir))
            names.push_back(e->d_name);
        ::closedir(dir);
        for (const std::string& name : names)
        {
            long long pid = 0;
            const bool scratch = isOwnScratchName(name, "tmp", &pid) || isOwnScratchName(name, "bak", &pid);
            if (scratch && ours(name) && !processRuns(pid) && isRegular(join(folder, name)))
                ::unlink(join(folder, name).c_str());
        }
    };
    // Beside the project file only the project file's and the journal's own.
    const std::string project = "." + cutBase(namePart(places.projectFile)) + ".tmp";
    const std::string journal = "." + cutBase(namePart(places.journalFile)) + ".tmp";
    sweep(places.projectFolder, [&](const std::string& name) {
        return name.compare(0, project.size(), project) == 0 || name.compare(0, journal.size(), journal) == 0;
    });
    if (folderPart(places.journalFile) != places.projectFolder)
        sweep(folderPart(places.journalFile),
              [&](const std::string& name) { return name.compare(0, journal.size(), journal) == 0; });
    if (!isRealFolder(places.dataFolder))
        return;
    for (const char folder : {'B', 'C'})
        sweep(places.folderOf(folder), [](const std::string&) { return true; });
}
} // namespace

std::uint64_t hashOf(const std::string& bytes)
{
    // FNV-1a, 64 bits: tells the new project file from the old one.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes)
    {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string pathFor(const std::string& projectPath)
{
    const std::string name = "." + cutBase(namePart(projectPath)) + ".journal";
    const std::size_t slash = projectPath.rfind('/');
    return slash == std::string::npos ? name : projectPath.substr(0, slash + 1) + name;
}

std::string format(const Journal& journal)
{
    char number[64];
    std::string out = std::string(kHeader) + "\n";
    out += "pid " + std::to_string(journal.pid) + "\n";
    std::snprintf(number, sizeof number, "%llu %016llx", static_cast<unsigned long long>(journal.projectSize),
                  static_cast<unsigned long long>(journal.projectHash));
    out += std::string("project ") + number + " " + escape(journal.project.temporary) + " " +
           escape(journal.project.target) + " " + escape(journal.project.backup) + "\n";
    for (const Move& m : journal.companions)
        out += std::string("move ") + m.folder + " " + escape(m.temporary) + " " + escape(m.target) + " " +
               escape(m.backup) + "\n";
    for (const Removal& r : journal.removals)
        out += std::string("remove ") + r.folder + " " + escape(r.name) + "\n";
    out += "end\n";
    return out;
}

bool parse(const std::string& bytes, Journal& journal, std::string& reason)
{
    journal = Journal();
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < bytes.size())
    {
        const std::size_t end = bytes.find('\n', i);
        if (end == std::string::npos)
        {
            reason = "it ends inside a line";
            return false;
        }
        lines.push_back(bytes.substr(i, end - i));
        i = end + 1;
    }
    if (lines.size() < 4 || lines.front() != kHeader)
    {
        reason = "it is no save journal of this program";
        return false;
    }
    if (lines.back() != "end")
    {
        reason = "it is incomplete";
        return false;
    }
    bool sawPid = false, sawProject = false;
    for (std::size_t k = 1; k + 1 < lines.size(); ++k)
    {
        const std::vector<std::string> f = fields(lines[k]);
        unsigned long long a = 0, b = 0;
        if (f.size() == 2 && f[0] == "pid" && !sawPid && parseNumber(f[1], a, 10))
        {
            journal.pid = static_cast<long long>(a);
            sawPid = true;
        }
        else if (f.size() == 6 && f[0] == "project" && !sawProject && parseNumber(f[1], a, 10) &&
                 f[2].size() == 16 && parseNumber(f[2], b, 16))
        {
            journal.projectSize = a;
            journal.projectHash = b;
            if (!parseMove(f, 3, 'P', journal.project, reason))
                return false;
            sawProject = true;
        }
        else if (f.size() == 5 && f[0] == "move" && (f[1] == "B" || f[1] == "C"))
        {
            Move m;
            if (!parseMove(f, 2, f[1][0], m, reason))
                return false;
            journal.companions.push_back(std::move(m));
        }
        else if (f.size() == 3 && f[0] == "remove" && (f[1] == "B" || f[1] == "C"))
        {
            Removal r;
            r.folder = f[1][0];
            if (!unescape(f[2], r.name) || !isPlainName(r.name) || !endsWith(r.name, extensionOf(r.folder)))
            {
                reason = "a file to remove is no file of its folder's kind";
                return false;
            }
            journal.removals.push_back(std::move(r));
        }
        else
        {
            reason = "line " + std::to_string(k + 1) + " is malformed";
            return false;
        }
    }
    if (!sawPid || !sawProject)
    {
        reason = "it is incomplete";
        return false;
    }
    return true;
}

std::string Places::folderOf(char folder) const
{
    if (folder == 'P')
        return projectFolder;
    return join(dataFolder, CompanionFiles::folderName(folder == 'B' ? CompanionFiles::Kind::Borehole
                                                                      : CompanionFiles::Kind::CrossSection));
}

bool placesOf(const std::string& projectPath, Places& places, std::string& reason)
{
    if (!RegularFile::resolveLinks(projectPath, places.projectFile, reason))
        return false;
    places.projectFolder = folderPart(places.projectFile);
    places.dataFolder = CompanionFiles::dataFolderOf(projectPath);
    places.journalFile = pathFor(projectPath);
    return true;
}

std::string backupName(const std::string& folder, const std::string& target)
{
    const std::string base = "." + cutBase(target) + ".bak" + std::to_string(::getpid()) + "_";
    for (unsigned n = 0;; ++n)
        if (!present(join(folder, base + std::to_string(n))))
            return base + std::to_string(n);
}

bool run(const Journal& journal, const Places& places, std::string& reason)
{
    if (!allowed("journal") || !RegularFile::writeAtomically(places.journalFile, format(journal), reason))
    {
        if (reason.empty())
            reason = std::strerror(errno);
        reason = "the save journal \"" + places.journalFile + "\" cannot be written: " + reason;
        // Nothing was moved: the new files just go.
        for (const Move& m : journal.companions)
            ::unlink(join(places.folderOf(m.folder), m.temporary).c_str());
        ::unlink(join(places.projectFolder, journal.project.temporary).c_str());
        return false;
    }
    const auto undo = [&](const std::string& why) {
        std::string more;
        if (rollBack(journal, places, more) && removeJournal(places.journalFile, more))
            reason = why;
        else
            reason = why + "; undoing the save failed too (" + more + "), the next open or save finishes it";
        return false;
    };
    for (const Move& m : journal.companions)
    {
        const std::string folder = places.folderOf(m.folder);
        const std::string target = join(folder, m.target);
        // The file replaced waits under its backup name until the project
        // file is in place.
        if (present(target) && !linked(target, join(folder, m.backup)))
            return undo(failure("the old file cannot be kept while it is replaced:", target));
        if (!renamed(join(folder, m.temporary), target))
            return undo(failure("the file cannot be put in place:", target));
    }
    for (const char folder : {'B', 'C'})
        syncFolder(places.folderOf(folder));
    if (!renamed(join(places.projectFolder, journal.project.temporary), places.projectFile))
        return undo(failure("the project file cannot be put in place:", places.projectFile));
    syncFolder(places.projectFolder);
    // Saved. What is left to tidy, the next open or save tidies when this
    // cannot.
    std::string ignored;
    if (complete(journal, places, ignored))
        removeJournal(places.journalFile, ignored);
    return true;
}

Recovery recover(const std::string& projectPath, std::string& reason)
{
    Places places;
    if (!placesOf(projectPath, places, reason))
        return Recovery::Failed;
    if (!present(places.journalFile))
    {
        removeLeftovers(places);
        return Recovery::Settled;
    }
    std::string bytes, why;
    Journal journal;
    if (!RegularFile::read(places.journalFile, bytes, why, kMaxJournalBytes) || !parse(bytes, journal, why))
    {
        reason = "the journal of an interrupted save \"" + places.journalFile + "\" cannot be read: " + why;
        return Recovery::Unreadable;
    }
    // A save running right now in another process is its own business.
    if (processRuns(journal.pid))
        return Recovery::Settled;
    if (journal.project.target != namePart(places.projectFile))
    {
        reason = "the journal of an interrupted save \"" + places.journalFile + "\" cannot be read: it belongs to another file";
        return Recovery::Unreadable;
    }
    // The commit point: the new project file in place.
    std::string project;
    const bool saved = RegularFile::read(places.projectFile, project, why) &&
                       project.size() == journal.projectSize && hashOf(project) == journal.projectHash;
    if (!(saved ? complete(journal, places, why) : rollBack(journal, places, why)) ||
        !removeJournal(places.journalFile, why))
    {
        reason = std::string("an interrupted save cannot be ") + (saved ? "completed" : "undone") + ": " + why;
        return Recovery::Failed;
    }
    removeLeftovers(places);
    return Recovery::Settled;
}

void setStepHook(std::function<bool(const char* step)> h)
{
    hook() = std::move(h);
}
} // namespace SaveJournal
