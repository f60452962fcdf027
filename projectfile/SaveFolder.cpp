#include "projectfile/SaveFolder.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>

#include "model/MemoryBudget.h"
#include "model/files/FileNameRefusal.h"
#include "model/files/RegularFile.h"
#include <unistd.h>

namespace SaveJournal
{
using RegularFile::writeAll;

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

std::string failure(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\" (" + std::strerror(errno) + ")";
}

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Folder::Folder(Folder&& other) noexcept
    : m_fd(other.m_fd), m_path(std::move(other.m_path)), m_noRenameFlags(other.m_noRenameFlags),
      m_noLinks(other.m_noLinks), m_hasLinks(other.m_hasLinks), m_probed(other.m_probed)
{
    other.m_fd = -1;
}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        m_noRenameFlags = other.m_noRenameFlags;
        m_noLinks = other.m_noLinks;
        m_hasLinks = other.m_hasLinks;
        m_probed = other.m_probed;
        other.m_fd = -1;
    }
    return *this;
}

bool Folder::open(const std::string& path, std::string& reason, bool* missing, bool followLink)
{
    if (missing)
        *missing = false;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const int fd = ::open(p.empty() ? "." : p.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    const int error = errno;
    struct stat info;
    const bool link = fd < 0 && !followLink && ::lstat(p.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    return take(fd, error, link, path, reason, missing);
}

bool Folder::openIn(const Folder& parent, const std::string& name, std::string& reason, bool* missing)
{
    if (missing)
        *missing = false;
    const std::string path = parent.pathOf(name);
    if (!parent.isOpen())
    {
        if (missing)
            *missing = true;
        reason = "the folder \"" + path + "\" does not exist";
        return false;
    }
    const int fd = ::openat(parent.m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    struct stat info;
    const bool link = fd < 0 && parent.look(name, info) && S_ISLNK(info.st_mode);
    return take(fd, error, link, path, reason, missing);
}

bool Folder::take(int fd, int error, bool link, const std::string& path, std::string& reason, bool* missing)
{
    if (fd < 0)
    {
        if (link)
            reason = "\"" + path + "\" is a symbolic link; the project's files are kept only in real folders";
        else if (error == ENOENT)
        {
            if (missing)
                *missing = true;
            reason = "the folder \"" + path + "\" does not exist";
        }
        else
        {
            errno = error;
            reason = failure("the folder cannot be opened:", path);
        }
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_path = path;
    return true;
}

bool SaveFolders::open(const Places& places, std::string& reason)
{
    if (!project.open(places.projectFolder, reason, nullptr, true) ||
        !journal.open(folderPart(places.journalFile), reason, nullptr, true))
        return false;
    bool missing = false;
    if (!data.open(places.dataFolder, reason, &missing))
        return missing;
    if (!boreholes.openIn(data, "Boreholes", reason, &missing) && !missing)
        return false;
    if (!sections.openIn(data, "CrossSections", reason, &missing) && !missing)
        return false;
    reason.clear();
    return true;
}

std::string Folder::pathOf(const std::string& name) const
{
    if (m_path.empty())
        return name;
    return m_path.back() == '/' ? m_path + name : m_path + "/" + name;
}

namespace
{
// Calls fn with each entry of the folder open as fd ("." and ".." aside)
// until it answers true; false when the folder cannot be listed.
bool eachEntry(int fd, const std::function<bool(const char*)>& fn)
{
    const int own = fd >= 0 ? ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* listing = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!listing)
    {
        if (own >= 0)
            ::close(own);
        return false;
    }
    while (const dirent* e = ::readdir(listing))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 && fn(e->d_name))
            break;
    ::closedir(listing);
    return true;
}
} // namespace

int emptyOwnFolders(const Folder& companion, bool remove)
{
    if (!companion.isOpen())
        return 0;
    std::vector<std::string> own;
    eachEntry(companion.descriptor(), [&](const char* entry) {
        if (isOwnFolderName(entry))
            own.push_back(entry);
        return false;
    });
    int found = 0;
    for (const std::string& name : own)
    {
        Folder folder;
        std::string reason;
        if (!folder.openIn(companion, name, reason))
            continue;
        // What the folder holds: parts, probe files, or anything else (a
        // file another program put there), which keeps it.
        std::vector<std::string> parts, probes;
        bool kept = false;
        eachEntry(folder.descriptor(), [&](const char* entry) {
            const std::string e(entry);
            struct stat info;
            std::string bytes;
            std::size_t index = 0;
            if (!e.empty() && e.find_first_not_of("0123456789") == std::string::npos &&
                !folder.firstEntryIn(e).size() && folder.look(e, info) && S_ISDIR(info.st_mode))
                parts.push_back(e);
            else if (SaveJournal::endsWith(name, ".names") && folder.read(e, bytes, info, reason, 64) &&
                     readSpellingProbe(bytes, index))
                probes.push_back(e);
            else
                kept = true;
            return kept;
        });
        if (kept)
            continue;
        ++found;
        if (!remove)
            continue;
        for (const std::string& probe : probes)
            folder.unlink(probe);
        for (const std::string& part : parts)
            folder.removeFolder(part);
        folder = Folder();
        companion.removeFolder(name);
    }
    return found;
}

bool Folder::lists(const std::string& name) const
{
    bool found = false;
    eachEntry(m_fd, [&](const char* entry) { return found = name == entry; });
    return found;
}

std::set<std::string> Folder::entries() const
{
    std::set<std::string> names;
    eachEntry(m_fd, [&](const char* entry) {
        names.insert(entry);
        return false;
    });
    return names;
}

std::string Folder::firstEntryIn(const std::string& name) const
{
    const int fd = m_fd >= 0 ? ::openat(m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    std::string first;
    if (fd >= 0)
    {
        eachEntry(fd, [&](const char* entry) {
            first = entry;
            return true;
        });
        ::close(fd);
    }
    return first;
}

bool Folder::look(const std::string& name, struct stat& info) const
{
    return m_fd >= 0 && ::fstatat(m_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

int Folder::openFile(const std::string& name, struct stat& info, std::string& reason, Got& why) const
{
    const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        if (errno == ELOOP)
        {
            reason = "it is a symbolic link";
            why = Got::NotRegular;
            return -1;
        }
        reason = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        why = errno == ENOENT || errno == ENOTDIR ? Got::Missing : Got::Failed;
        return -1;
    }
    if (::fstat(fd, &info) != 0)
    {
        reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
        why = Got::Failed;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode))
    {
        reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is no regular file";
        why = Got::NotRegular;
        ::close(fd);
        return -1;
    }
    // Opened without waiting (a FIFO has no writer); read as any file.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

Folder::Got Folder::get(const std::string& name, std::string& bytes, struct stat& info, std::string& reason,
                        std::size_t maxBytes) const
{
    return get(name, bytes, info, reason, maxBytes, nullptr);
}

Folder::Got Folder::get(const std::string& name, std::string& bytes, struct stat& info, std::string& reason,
                        std::size_t maxBytes, const std::function<bool(const struct stat&)>& readIf) const
{
    Got why = Got::Read;
    const int fd = openFile(name, info, reason, why);
    if (fd < 0)
        return why;
    if (readIf && !readIf(info))
    {
        ::close(fd);
        return Got::Unread;
    }
    // The size first: a file larger than the bound is not read at all. The
    // read takes memory for the size once, goes no further than the bound
    // when the file grows meanwhile, and says so when the memory is not
    // there.
    std::string data;
    const bool read = RegularFile::readOpened(fd, static_cast<std::uint64_t>(info.st_size), data, reason, maxBytes);
    ::close(fd);
    if (!read)
        return Got::Failed;
    bytes.swap(data);
    return Got::Read;
}

bool Folder::read(const std::string& name, std::string& bytes, struct stat& info, std::string& reason,
                  std::size_t maxBytes) const
{
    return get(name, bytes, info, reason, maxBytes) == Got::Read;
}

Folder::Got Folder::prove(const std::string& name, FileProof& proof, struct stat& info, std::string& reason,
                          std::uint64_t maxBytes) const
{
    Got why = Got::Read;
    const int fd = openFile(name, info, reason, why);
    if (fd < 0)
        return why;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
    {
        const auto [held, most] = MemoryBudget::describeBeside(static_cast<std::uint64_t>(info.st_size), maxBytes);
        reason = "it holds " + held + ", more than the " + most + " expected of it";
        ::close(fd);
        return Got::Failed;
    }
    FileProof got;
    got.present = true;
    got.inode = static_cast<std::uint64_t>(info.st_ino);
    const bool hashed = RegularFile::hashOpened(fd, maxBytes, got.size, got.hash, reason);
    ::close(fd);
    if (!hashed)
        return Got::Failed;
    proof = got;
    return Got::Read;
}

FileProof proofOf(const std::string& bytes, const struct stat& info)
{
    FileProof proof;
    proof.present = true;
    proof.size = bytes.size();
    proof.hash = hashOf(bytes);
    proof.inode = static_cast<std::uint64_t>(info.st_ino);
    return proof;
}

FileProof Folder::proofOf(const std::string& name, std::uint64_t maxBytes) const
{
    FileProof proof;
    struct stat info;
    std::string reason;
    prove(name, proof, info, reason, maxBytes);
    return proof;
}

bool Folder::holds(const std::string& name, const FileProof& expected, const std::string& token,
                   const struct stat* seen) const
{
    if (!expected.present)
        return false;
    struct stat info;
    if (seen)
        info = *seen;
    // Size and inode (where it tells) first: the content is read only for
    // a likely match.
    if ((!seen && !look(name, info)) || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != expected.size ||
        (static_cast<std::uint64_t>(info.st_ino) != expected.inode && keepsInodes(name, token)))
        return false;
    // Read piece by piece up to the size expected, whatever the file holds
    // by then.
    const FileProof got = proofOf(name, expected.size);
    return got.present && got.size == expected.size && got.hash == expected.hash &&
           (got.inode == expected.inode || !keepsInodes(name, token));
}

namespace
{
std::string probeName(const std::string& token)
{
    return "." + token + ".link";
}

std::string nameProbeName(const std::string& token)
{
    return "." + token + ".name";
}
} // namespace

bool Folder::refusesName(int error, const std::string& token) const
{
    return FileNameRefusal::mayBeTheName(error) && allowed("create") &&
           FileNameRefusal::refused(m_fd, error, nameProbeName(token));
}

bool Folder::keepsInodes(const std::string& sample, const std::string& token) const
{
    if (m_noLinks || m_hasLinks)
        return !m_noLinks;
    const std::string probe = probeName(token);
    if (link(sample, probe))
    {
        m_probed = true;
        unlink(probe);
        return true;
    }
    const int error = errno;
    struct stat info;
    if (error == EEXIST)
    {
        // A probe cut short left its name: a second name of a file of the
        // folder, so the folder has links.
        if (look(probe, info) && S_ISREG(info.st_mode) && info.st_nlink > 1)
        {
            m_hasLinks = true;
            unlink(probe);
        }
        return true;
    }
    // Where links are kept from users who neither own a file nor may write
    // it (fs.protected_hardlinks), EPERM says nothing of the folder.
    if (error == EPERM && ::geteuid() != 0 && (!look(sample, info) || info.st_uid != ::geteuid()))
        return true;
    return !noteNoLinks(error);
}

void Folder::removeProbe(const std::string& token, bool always) const
{
    struct stat info;
    if (isOpen() && (always || m_probed) && look(probeName(token), info) && S_ISREG(info.st_mode) &&
        info.st_nlink > 1)
        unlink(probeName(token));
    if (isOpen() && always && look(nameProbeName(token), info) && S_ISREG(info.st_mode) && info.st_size == 0)
        unlink(nameProbeName(token));
}

void SaveFolders::eachFolder(const std::function<void(const Folder&)>& fn) const
{
    for (const Own* own : {&m_new[0], &m_old[0], &m_new[1], &m_old[1]})
    {
        fn(own->folder);
        for (const Folder& part : own->parts)
            fn(part);
    }
}

void SaveFolders::removeProbes(const std::string& token, bool always) const
{
    for (const Folder* f : {&project, &boreholes, &sections})
        f->removeProbe(token, always);
    eachFolder([&](const Folder& f) { f.removeProbe(token, always); });
}

const Folder& SaveFolders::ownOf(char folder, const Own* own, const std::string& target) const
{
    if (m_beside || (folder != 'B' && folder != 'C'))
        return of(folder);
    const Own& o = own[folder == 'B' ? 0 : 1];
    if (o.parts.empty())
        return o.folder;
    return o.parts[partOf(target, o.parts.size())];
}

const Folder& SaveFolders::newOf(char folder, const std::string& target) const
{
    return ownOf(folder, m_new, target);
}

const Folder& SaveFolders::oldOf(char folder, const std::string& target) const
{
    return ownOf(folder, m_old, target);
}

bool SaveFolders::noteNoLinks(char folder, int error) const
{
    const Folder& f = of(folder);
    if (!f.noteNoLinks(error))
        return false;
    eachFolder([&f](const Folder& own) { own.learnLinks(f); });
    return true;
}

bool SaveFolders::eachOwn(
    const std::string& token,
    const std::function<bool(const Folder& parent, int k, Own& own, const std::string& name)>& fn)
{
    for (int k = 0; k < 2; ++k)
        if (!fn(k == 0 ? boreholes : sections, k, m_new[k], scratchFolderName(token)) ||
            !fn(k == 0 ? boreholes : sections, k, m_old[k], backupFolderName(token)))
            return false;
    return true;
}

namespace
{
// The number of the save's files in "Boreholes" and in "CrossSections".
std::array<std::size_t, 2> filesIn(const Journal& journal)
{
    std::array<std::size_t, 2> files = {0, 0};
    for (const Move& m : journal.moves)
        ++files[m.folder == 'B' ? 0 : 1];
    return files;
}

// The part folders of an own folder of a save of files there (none where
// the own folder holds them itself).
std::size_t partFolders(std::size_t files)
{
    const std::size_t parts = partsFor(files);
    return parts > 1 ? parts : 0;
}
} // namespace

bool SaveFolders::makeScratch(const Journal& journal, std::string& reason)
{
    m_beside = false;
    const std::array<std::size_t, 2> files = filesIn(journal);
    const auto make = [&reason](const Folder& parent, Folder& own, const std::string& name) {
        if (!parent.makeFolder(name))
        {
            reason = failure("the folder cannot be made:", parent.pathOf(name));
            return false;
        }
        if (!own.openIn(parent, name, reason))
            return false;
        own.learnLinks(parent);
        return true;
    };
    return eachOwn(journal.token, [&](const Folder& parent, int k, Own& own, const std::string& name) {
        if (files[k] == 0 || !parent.isOpen())
            return true;
        if (!make(parent, own.folder, name))
            return false;
        own.name = name;
        own.parts.resize(partFolders(files[k]));
        for (std::size_t p = 0; p < own.parts.size(); ++p)
            if (!make(own.folder, own.parts[p], partFolderName(p)))
                return false;
        return true;
    });
}

void SaveFolders::openScratch(const Journal& journal)
{
    m_beside = !journal.scratchFolders;
    if (m_beside)
        return;
    const std::array<std::size_t, 2> files = filesIn(journal);
    // One that is missing or no folder holds nothing of the save.
    std::string reason;
    eachOwn(journal.token, [&](const Folder& parent, int k, Own& own, const std::string& name) {
        own.name = name;
        bool missing = false;
        // A save cut short while it removed its backups left their folder
        // under its later name.
        if (!own.folder.openIn(parent, name, reason, &missing) && missing && &own == &m_old[k] &&
            own.folder.openIn(parent, doneFolderName(journal.token), reason))
            own.name = doneFolderName(journal.token);
        own.parts.resize(partFolders(files[k]));
        for (std::size_t p = 0; p < own.parts.size(); ++p)
            own.parts[p].openIn(own.folder, partFolderName(p), reason);
        return true;
    });
}

bool SaveFolders::removeScratch(const std::string& token, std::string* reason)
{
    if (m_beside)
        return true;
    bool all = true;
    // Called once none of the save's files is left in them. One that holds
    // a file the save did not make stays, with that file: it is no longer
    // the save's to remove (the error does not tell: fusefat answers EPERM
    // where a folder is not empty; the listing does). So does one the file
    // system refuses to remove (fusefat damages a folder of long names now
    // and then so that it can never be removed): it holds nothing of the
    // save, and a save or open that stopped for it would leave a project
    // that cannot be saved until it is removed by hand. Any other failure
    // (an input/output error) keeps the journal, so that the next open or
    // save tries again.
    const auto remove = [&](const Folder& parent, Folder& own, const std::string& name) {
        if (!own.isOpen())
            return;
        own = Folder();
        if (parent.removeFolder(name))
            return;
        const int error = errno;
        if (error == ENOTEMPTY || error == EEXIST || error == EPERM || error == EACCES || error == EBUSY ||
            !parent.firstEntryIn(name).empty())
            return;
        errno = error;
        if (reason && all)
            *reason = failure("the folder cannot be removed:", parent.pathOf(name));
        all = false;
    };
    eachOwn(token, [&](const Folder& parent, int, Own& own, const std::string&) {
        for (std::size_t p = 0; p < own.parts.size(); ++p)
            remove(own.folder, own.parts[p], partFolderName(p));
        own.parts.clear();
        remove(parent, own.folder, own.name);
        return true;
    });
    return all;
}

void SaveFolders::setAsideBackups(const std::string& token)
{
    const std::string done = doneFolderName(token);
    for (int k = 0; k < 2; ++k)
    {
        Own& own = m_old[k];
        const Folder& parent = k == 0 ? boreholes : sections;
        struct stat info;
        if (m_beside || !own.folder.isOpen() || own.name == done ||
            !(setAsideEverywhere() || parent.onFuseBlock()) || parent.look(done, info) || errno != ENOENT ||
            !parent.renameFolder(own.name, done))
            continue;
        own.name = done;
        own.folder.renamed(parent.pathOf(done));
        for (std::size_t p = 0; p < own.parts.size(); ++p)
            own.parts[p].renamed(own.folder.pathOf(partFolderName(p)));
    }
}

void SaveFolders::syncCompanions() const
{
    for (const Folder* f : {&boreholes, &sections})
        f->sync();
    eachFolder([](const Folder& f) { f.sync(); });
}

bool Folder::renameTo(const std::string& from, const Folder& dest, const std::string& to) const
{
    return allowed("rename") && ::renameat(m_fd, from.c_str(), dest.m_fd, to.c_str()) == 0;
}

bool Folder::onFuseBlock() const
{
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return false;
    // Lines of "id parent major:minor root mount-point options ... - type
    // source options"; the folder's device names its mount.
    std::ifstream table("/proc/self/mountinfo");
    const std::string device = std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
    for (std::string line; std::getline(table, line);)
    {
        std::istringstream fields(line);
        std::string id, parent, numbers, field;
        if (!(fields >> id >> parent >> numbers) || numbers != device)
            continue;
        while (fields >> field && field != "-")
        {
        }
        std::string type;
        return static_cast<bool>(fields >> type) && type == "fuseblk";
    }
    return false;
}

bool Folder::renameFolder(const std::string& from, const std::string& to) const
{
    return allowed("rename-folder") && ::renameat(m_fd, from.c_str(), m_fd, to.c_str()) == 0;
}

bool Folder::linkTo(const std::string& from, const Folder& dest, const std::string& to) const
{
    if (!allowed("link") || ::linkat(m_fd, from.c_str(), dest.m_fd, to.c_str(), 0) != 0)
        return false;
    m_hasLinks = dest.m_hasLinks = true;
    return true;
}

bool Folder::makeFolder(const std::string& name) const
{
    return allowed("mkdir") && ::mkdirat(m_fd, name.c_str(), 0777) == 0;
}

bool Folder::removeFolder(const std::string& name) const
{
    return allowed("rmdir") && (::unlinkat(m_fd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

void Folder::learnLinks(const Folder& other) const
{
    m_noLinks = m_noLinks || other.m_noLinks;
    m_hasLinks = m_hasLinks || other.m_hasLinks;
    m_noRenameFlags = m_noRenameFlags || other.m_noRenameFlags;
}

bool Folder::noteNoLinks(int error) const
{
    if (error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK || error == EXDEV ||
        error == ENOSYS)
        m_noLinks = true;
    errno = error;
    return m_noLinks;
}

Folder::Placed Folder::renameNew(const Folder& source, const std::string& from, const std::string& to) const
{
    if (!m_noRenameFlags)
    {
        if (allowed("rename-new") &&
            ::renameat2(source.m_fd, from.c_str(), m_fd, to.c_str(), RENAME_NOREPLACE) == 0)
            return Placed::Done;
        const int error = errno;
        if (error == EEXIST)
            return Placed::Occupied;
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
            return Placed::Failed;
        m_noRenameFlags = true;
    }
    if (!m_noLinks)
    {
        if (allowed("link") && ::linkat(source.m_fd, from.c_str(), m_fd, to.c_str(), 0) == 0)
        {
            // The second name must be the same file: a file system that
            // gives each name of a linked file its own inode would leave a
            // file the journal does not know at to; that name goes again
            // and the look below decides.
            struct stat a, b;
            if (source.look(from, a) && look(to, b) && sameNode(a, b))
            {
                m_hasLinks = true;
                return source.unlink(from) ? Placed::Done : Placed::Failed;
            }
            if (!unlink(to))
                return Placed::Failed;
            m_noLinks = true;
        }
        else
        {
            const int error = errno;
            if (error == EEXIST)
                return Placed::Occupied;
            if (!noteNoLinks(error))
                return Placed::Failed;
        }
    }
    // Neither: a look just before the rename, which leaves only the moment
    // between the two to another program.
    struct stat info;
    if (look(to, info))
        return Placed::Occupied;
    if (errno != ENOENT)
        return Placed::Failed;
    return source.renameTo(from, *this, to) ? Placed::Done : Placed::Failed;
}

bool Folder::unlink(const std::string& name) const
{
    return allowed("unlink") && (::unlinkat(m_fd, name.c_str(), 0) == 0 || errno == ENOENT);
}

bool Folder::flushFileSystem() const
{
    return m_fd < 0 || ::syncfs(m_fd) == 0;
}

bool Folder::create(const std::string& name, const std::string& bytes, const struct stat* like, FileProof& proof,
                    std::string& reason, bool flush, int* openError) const
{
    if (openError)
        *openError = 0;
    const auto notMade = [&](int error) {
        if (openError)
            *openError = error;
        reason = std::string("the file cannot be created (") + std::strerror(error) + ")";
        errno = error;
        return false;
    };
    if (!allowed("create"))
        return notMade(errno);
    // O_EXCL with O_NOFOLLOW: nothing that stands there, a link least of
    // all, is opened or replaced.
    const int fd = ::openat(m_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            like ? 0600 : 0666);
    if (fd < 0)
        return notMade(errno);
    const auto fail = [&](const char* what) {
        reason = std::string(what) + " (" + std::strerror(errno) + ")";
        ::close(fd);
        ::unlinkat(m_fd, name.c_str(), 0);
        return false;
    };
    if (!writeAll(fd, bytes.data(), bytes.size()))
        return fail("writing the file failed");
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return fail("writing the file failed");
    // Owner and mode are set only where they differ: a file system that
    // keeps neither (FAT, exFAT) gives every file the same, and on FUSE each
    // change is a round trip to the driver.
    if (like && (info.st_uid != like->st_uid || info.st_gid != like->st_gid))
    {
        // Owner first: a change of owner may clear set-id bits of the mode.
        // The owner is kept where the saver may set it, else the group.
        if (::fchown(fd, like->st_uid, like->st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), like->st_gid) != 0)
        {
            // Neither may be set: the file belongs to the saver.
        }
        if (::fstat(fd, &info) != 0)
            return fail("writing the file failed");
    }
    if (like && (info.st_mode & 07777) != (like->st_mode & 07777))
    {
        // A file system that keeps no permissions (FAT through FUSE
        // answers ENOSYS) has none to keep.
        if (::fchmod(fd, like->st_mode & 07777) != 0 && errno != ENOSYS && errno != EOPNOTSUPP && errno != ENOTSUP)
            return fail("the file's permissions cannot be kept");
    }
    if (flush && ::fsync(fd) != 0)
        return fail("writing the file failed");
    if (::close(fd) != 0)
    {
        reason = std::string("writing the file failed (") + std::strerror(errno) + ")";
        ::unlinkat(m_fd, name.c_str(), 0);
        return false;
    }
    proof = SaveJournal::proofOf(bytes, info);
    return true;
}

bool Folder::append(const std::string& name, const std::string& bytes, const FileProof& written,
                    const std::string& token, std::string& reason) const
{
    if (!allowed("journal"))
    {
        reason = failure("the file cannot be written:", pathOf(name));
        return false;
    }
    // Read as well, to tell the file by its content where it must be.
    const int fd = ::openat(m_fd, name.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        reason = failure("the file cannot be written:", pathOf(name));
        return false;
    }
    // The file written is told by its inode; where the folder numbers files
    // anew as the kernel forgets them (the FUSE drivers of FAT and exFAT,
    // once the file was closed for a while), by its size and content, read
    // through the descriptor that is written.
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && static_cast<std::uint64_t>(info.st_ino) != written.inode)
    {
        std::uint64_t size = 0, hash = 0;
        std::string unread;
        ok = static_cast<std::uint64_t>(info.st_size) == written.size && !keepsInodes(name, token) &&
             RegularFile::hashOpened(fd, written.size, size, hash, unread) && size == written.size &&
             hash == written.hash;
    }
    if (!ok)
        errno = EEXIST;
    ok = ok && writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (!ok)
        reason = failure("the file cannot be written:", pathOf(name));
    if (::close(fd) != 0 && ok)
    {
        reason = failure("the file cannot be written:", pathOf(name));
        ok = false;
    }
    return ok;
}

void Folder::sync() const
{
    if (m_fd >= 0 && ::fsync(m_fd) != 0)
    {
        // The renames are done; only their durability is less certain.
    }
}
} // namespace SaveJournal
