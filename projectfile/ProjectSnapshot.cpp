#include "projectfile/ProjectSnapshot.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "model/CProject.h"
#include "model/ObjectName.h"
#include "model/files/RegularFile.h"
#include "model/files/XmlBytePass.h"
#include "projectfile/ProjectFileValues.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"

using namespace ProjectFileValues;

namespace ProjectSnapshot
{
namespace
{
FileId idOfStat(const struct stat& info)
{
    FileId id;
    id.exists = true;
    id.device = static_cast<unsigned long long>(info.st_dev);
    id.inode = static_cast<unsigned long long>(info.st_ino);
    id.size = static_cast<long long>(info.st_size);
    id.modifiedSec = static_cast<long long>(info.st_mtim.tv_sec);
    id.modifiedNsec = static_cast<long long>(info.st_mtim.tv_nsec);
    id.changedSec = static_cast<long long>(info.st_ctim.tv_sec);
    id.changedNsec = static_cast<long long>(info.st_ctim.tv_nsec);
    return id;
}

// The journal is looked at as a name: a link there is not followed.
FileId idOfName(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return FileId();
    return idOfStat(info);
}

// The whole file behind the descriptor, from its start.
bool readAll(int fd, std::string& bytes, std::string& reason)
{
    bytes.clear();
    char buffer[1 << 16];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// Opens and reads the regular file at path: its descriptor (the caller
// closes it) and what the file system knew of it when it was opened, or -1
// with reason set.
int openAndRead(const std::string& path, std::string& bytes, FileId& id, std::string& reason)
{
    const int fd = RegularFile::open(path, reason);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0)
    {
        reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
        ::close(fd);
        return -1;
    }
    id = idOfStat(info);
    if (!readAll(fd, bytes, reason))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

bool FileId::operator==(const FileId& o) const
{
    if (exists != o.exists)
        return false;
    return !exists || (device == o.device && inode == o.inode && size == o.size && modifiedSec == o.modifiedSec &&
                       modifiedNsec == o.modifiedNsec && changedSec == o.changedSec && changedNsec == o.changedNsec);
}

FileId idOf(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return FileId();
    return idOfStat(info);
}

bool journalMayMove(const std::string& projectPath)
{
    const std::string path = SaveJournal::pathFor(projectPath);
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    std::string bytes, reason;
    SaveJournal::Journal journal;
    if (!S_ISREG(info.st_mode) || !RegularFile::read(path, bytes, reason) ||
        !SaveJournal::parse(bytes, journal, reason))
        return true;
    return journal.staged;
}

std::vector<std::string> storedNames(const wxXmlNode* group)
{
    std::vector<std::string> names;
    for (const wxXmlNode* n = firstElement(group); n; n = nextElement(n))
        names.push_back(cutObjectName(attrUtf8(n, "name")));
    return names;
}

Snapshot::Snapshot() = default;

Snapshot::~Snapshot()
{
    closeProject();
}

void Snapshot::closeProject()
{
    if (m_projectFd >= 0)
        ::close(m_projectFd);
    m_projectFd = -1;
}

Snapshot::Result Snapshot::read(const std::string& path, CProject& project, std::string& reason)
{
    closeProject();
    m_companions.clear();
    m_doc = std::make_unique<wxXmlDocument>();
    m_path = path;
    m_journal = SaveJournal::pathFor(path);
    m_journalBefore = idOfName(m_journal);
    m_journalQuietBefore = !m_journalBefore.exists || !journalMayMove(path);
    m_lockedBefore = SaveJournal::Lock::isHeld(path);

    m_projectFd = openAndRead(path, m_bytes, m_projectId, reason);
    if (m_projectFd < 0)
        return Result::Unreadable;
    const XmlBytePass::LoadResult parsed = XmlBytePass::parseDocument(m_bytes, *m_doc, reason);
    if (parsed != XmlBytePass::LoadResult::Loaded)
        return idOf(path) != m_projectId ? Result::Changed : Result::Unreadable;
    const wxXmlNode* root = m_doc->GetRoot();
    if (!root || root->GetType() != wxXML_ELEMENT_NODE || root->GetName() != "project")
        return idOf(path) != m_projectId ? Result::Changed : Result::NotProject;

    // The companion files are found as the readers of the groups would find
    // them, from the path and the stored name.
    project.dataPath = path;
    project.name = attrUtf8(root, "name");
    for (const wxXmlNode* c = firstElement(root); c; c = nextElement(c))
    {
        const bool boreholes = isNamed(c, "boreholes");
        if (!boreholes && !isNamed(c, "cross_sections"))
            continue;
        const std::vector<CompanionFiles::Found> found = CompanionFiles::findAll(
            project, boreholes ? CompanionFiles::Kind::Borehole : CompanionFiles::Kind::CrossSection,
            storedNames(c));
        std::vector<Companion>& files = m_companions[c];
        files.resize(found.size());
        for (size_t k = 0; k < found.size(); ++k)
        {
            Companion& f = files[k];
            f.found = found[k];
            if (f.found.file.empty())
                continue;
            const int fd = openAndRead(f.found.file, f.bytes, f.id, f.why);
            f.read = fd >= 0;
            if (fd >= 0)
                ::close(fd);
        }
    }
    return Result::Read;
}

bool Snapshot::unchanged() const
{
    if (m_projectFd < 0 || idOf(m_path) != m_projectId)
        return false;
    for (const auto& group : m_companions)
        for (const Companion& f : group.second)
            if (f.read && idOf(f.found.file) != f.id)
                return false;
    // No save moved files meanwhile: its journal held no more than its plan
    // before and after.
    const FileId journal = idOfName(m_journal);
    if (m_journalQuietBefore && (!journal.exists || !journalMayMove(m_path)))
        return true;
    // A journal left behind: no one may have worked through it meanwhile.
    return m_journalBefore.exists && journal == m_journalBefore && !m_lockedBefore && !SaveJournal::Lock::isHeld(m_path);
}

const std::vector<Companion>* Snapshot::companionsOf(const wxXmlNode* group) const
{
    const auto it = m_companions.find(group);
    return it == m_companions.end() ? nullptr : &it->second;
}
} // namespace ProjectSnapshot
