#include "projectfile/ProjectSnapshot.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "model/MemoryAllowance.h"
#include "model/MemoryBudget.h"
#include "model/ObjectName.h"
#include "model/files/RegularFile.h"
#include "model/files/XmlBytePass.h"
#include "projectfile/ProjectFileValues.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"
#include "model/WxUtf8.h"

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

// The memory a parsed project document takes for each byte of its text
// (its tree of nodes and attributes in wide strings; about 12 measured).
constexpr std::uint64_t kTreeBytesPerByte = 16;

// Why a file of that size is not read: the memory it needs is not there.
std::string tooLarge(std::uint64_t size, std::uint64_t need, std::uint64_t left)
{
    return "it holds " + MemoryBudget::describe(size) +
           (need > size ? ", which take about " + MemoryBudget::describe(need) + " of memory once read," : std::string()) +
           " and only " + MemoryBudget::describe(left) + " of memory is left, so it cannot be held";
}

// Why a companion file of that size is not read: it holds more than any
// file of a borehole or section may (CompanionFiles::kFileLimit).
std::string beyondLimit(std::uint64_t size, std::uint64_t limit)
{
    const auto [held, most] = MemoryBudget::describeBeside(size, limit);
    return "it holds " + held + ", more than the " + most + " a file of a borehole or cross section may hold";
}

// The test hook called between the project file's read and the companion
// files' reads.
std::function<void()>& betweenReadsHook()
{
    static std::function<void()> hook;
    return hook;
}

// The test hook called before (true) and after (false) the project file is
// opened and read.
std::function<void(bool)>& projectReadHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

// Opens and reads the regular file at path when it holds no more than limit
// bytes and fits in the allowance (need: the memory reading it takes for
// each byte): its descriptor (the caller closes it) and what the file
// system knew of it when it was opened, or -1 with reason set. A file over
// the limit is refused from its size, before any memory is taken for it.
int openAndRead(const std::string& path, MemoryAllowance& allowance, std::uint64_t bytesPerByte, std::uint64_t limit,
                std::string& bytes, FileId& id, std::string& reason)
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
    const std::uint64_t size = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
    if (size > limit)
    {
        reason = beyondLimit(size, limit);
        ::close(fd);
        return -1;
    }
    const std::uint64_t need = size > UINT64_MAX / bytesPerByte ? UINT64_MAX : size * bytesPerByte;
    if (!allowance.take(need))
    {
        reason = tooLarge(size, need, allowance.left());
        ::close(fd);
        return -1;
    }
    // A file that grows while it is read is read no further than the room
    // taken for it, nor past the limit.
    const std::uint64_t most = std::min(need / bytesPerByte, limit);
    if (!RegularFile::readOpened(fd, size, bytes, reason,
                                 static_cast<std::size_t>(std::min<std::uint64_t>(most, SIZE_MAX))))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

namespace
{
std::atomic<bool> gNumbersCompared{true};
}

void setFileNumbersCompared(bool compared)
{
    gNumbersCompared = compared;
}

bool FileId::operator==(const FileId& o) const
{
    if (exists != o.exists)
        return false;
    const bool sameNumbers = !gNumbersCompared || (device == o.device && inode == o.inode);
    return !exists || (sameNumbers && size == o.size && modifiedSec == o.modifiedSec &&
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
    try
    {
        if (!S_ISREG(info.st_mode) || !RegularFile::read(path, bytes, reason, SaveJournal::kJournalReadLimit) ||
            !SaveJournal::parse(bytes, journal, reason))
            return true;
    }
    catch (const std::bad_alloc&)
    {
        // A journal of many files whose lines do not fit in the memory
        // left: in doubt, as one that cannot be read.
        return true;
    }
    return journal.staged;
}

std::vector<std::string> storedNames(const wxXmlNode* group)
{
    std::vector<std::string> names;
    for (const wxXmlNode* n = firstElement(group); n; n = nextElement(n))
        names.push_back(cutObjectName(attrUtf8(n, "name")));
    return names;
}

std::uint64_t builtBytes(std::uint64_t fileBytes)
{
    constexpr std::uint64_t kBytesPerByte = 4;
    return fileBytes > UINT64_MAX / kBytesPerByte ? UINT64_MAX : fileBytes * kBytesPerByte;
}

std::string whyUnheld(const std::string& file, std::uint64_t fileBytes, std::uint64_t left)
{
    return "its file \"" + file + "\" holds " + MemoryBudget::describe(fileBytes) + ", which take about " +
           MemoryBudget::describe(builtBytes(fileBytes)) + " of memory once built, and only " +
           MemoryBudget::describe(left) + " of memory is left";
}

void warnNotAsRecorded(const char* kind, const std::string& name, const Companion& file)
{
    wxLogWarning(wxS("The %s \"%s\" was opened as its file \"%s\" holds it, which is not the file the project was ")
                 wxS("saved with (the project file records other content, of %s bytes; the file holds %s bytes): the ")
                 wxS("file was replaced while it was read, or changed since the project was saved. Check the %s; a ")
                 wxS("save asks before it keeps it so."),
                 toWx(kind), toWx(name), toWx(file.found.file),
                 toWx(std::to_string(file.recordedSize)), toWx(std::to_string(file.bytes ? file.bytes->size() : 0)), toWx(kind));
}

void warnRecordLost(const char* kind, const std::string& name, const Companion& file, const std::string& projectFile)
{
    wxLogWarning(wxS("The %s \"%s\" was opened as its file \"%s\" holds it, but the project file \"%s\" keeps the size ")
                 wxS("and hash of that file in a form that cannot be read (its \"fileSize\" or \"fileHash\" is missing, ")
                 wxS("empty or no number of that kind), so it cannot be told whether the file is the one the project was ")
                 wxS("saved with. Check the %s; a save asks before it keeps it so."),
                 toWx(kind), toWx(name), toWx(file.found.file), toWx(projectFile),
                 toWx(kind));
}

void setBetweenReadsHook(std::function<void()> hook)
{
    betweenReadsHook() = std::move(hook);
}

void setProjectReadHook(std::function<void(bool before)> hook)
{
    projectReadHook() = std::move(hook);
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

Snapshot::Result Snapshot::read(const std::string& path, std::string& reason)
{
    closeProject();
    m_companions.clear();
    m_files.clear();
    m_doc = std::make_unique<wxXmlDocument>();
    m_path = path;
    m_journal = SaveJournal::pathFor(path);
    m_journalBefore = idOfName(m_journal);
    m_journalQuietBefore = !m_journalBefore.exists || !journalMayMove(path);
    m_lockedBefore = SaveJournal::Lock::isHeld(path);

    MemoryAllowance allowance;
    m_projectId = FileId();
    if (projectReadHook())
        projectReadHook()(true);
    m_projectFd = openAndRead(path, allowance, kTreeBytesPerByte, UINT64_MAX, m_bytes, m_projectId, reason);
    if (projectReadHook())
        projectReadHook()(false);
    // A file written to while it was read (it grew past the room taken for
    // it) is read again.
    if (m_projectFd < 0)
        return m_projectId.exists && idOf(path) != m_projectId ? Result::Changed : Result::Unreadable;
    const XmlBytePass::LoadResult parsed = XmlBytePass::parseDocument(m_bytes, *m_doc, reason);
    if (parsed != XmlBytePass::LoadResult::Loaded)
        return idOf(path) != m_projectId ? Result::Changed : Result::Unreadable;
    const wxXmlNode* root = m_doc->GetRoot();
    if (!root || root->GetType() != wxXML_ELEMENT_NODE || root->GetName() != wxS("project"))
        return idOf(path) != m_projectId ? Result::Changed : Result::NotProject;

    if (betweenReadsHook())
        betweenReadsHook()();

    // The companion files are found as the readers of the groups would find
    // them, from this path and the stored name, whatever project was open
    // before. A file that several objects name is read once.
    const std::string storedName = attrUtf8(root, "name");
    std::unordered_map<std::string, const Companion*> readBefore;
    for (const wxXmlNode* c = firstElement(root); c; c = nextElement(c))
    {
        const bool boreholes = isNamed(c, "boreholes");
        if (!boreholes && !isNamed(c, "cross_sections"))
            continue;
        const std::vector<CompanionFiles::Found> found = CompanionFiles::findAll(
            path, storedName, boreholes ? CompanionFiles::Kind::Borehole : CompanionFiles::Kind::CrossSection,
            storedNames(c));
        std::vector<Companion>& files = m_companions[c];
        files.resize(found.size());
        size_t k = 0;
        for (const wxXmlNode* n = firstElement(c); n && k < files.size(); n = nextElement(n), ++k)
        {
            Companion& f = files[k];
            f.found = found[k];
            const FileRecord record = readFileRecord(n, f.recordedSize, f.recordedHash);
            f.recorded = record == FileRecord::Read;
            f.recordLost = record == FileRecord::Malformed;
            if (f.found.file.empty())
                continue;
            const auto [before, first] = readBefore.emplace(f.found.file, &f);
            if (!first)
            {
                const Companion& same = *before->second;
                f.read = same.read;
                f.bytes = same.bytes;
                f.hash = same.hash;
                f.why = same.why;
                f.id = same.id;
            }
            else
            {
                // Read only when the object built from it fits too: a file
                // that cannot be built on is not worth holding.
                std::string bytes;
                const int fd = openAndRead(f.found.file, allowance, 1 + builtBytes(1), CompanionFiles::kFileLimit,
                                           bytes, f.id, f.why);
                f.read = fd >= 0;
                if (fd >= 0)
                {
                    ::close(fd);
                    f.hash = RegularFile::hashBytes(bytes.data(), bytes.size());
                    f.bytes = std::make_shared<const std::string>(std::move(bytes));
                }
                // Also one that could not be read whole: written to while it
                // was read, it is read again.
                if (f.id.exists)
                    m_files.emplace_back(f.found.file, f.id);
            }
            f.differs = f.read && f.recorded && (f.bytes->size() != f.recordedSize || f.hash != f.recordedHash);
        }
    }
    return Result::Read;
}

bool Snapshot::unchanged() const
{
    if (m_projectFd < 0 || idOf(m_path) != m_projectId)
        return false;
    for (const auto& [file, id] : m_files)
        if (idOf(file) != id)
            return false;
    // No save moved files meanwhile: its journal held no more than its plan
    // before and after.
    const FileId journal = idOfName(m_journal);
    if (m_journalQuietBefore && (!journal.exists || !journalMayMove(m_path)))
        return true;
    // A journal left behind: no one may have worked through it meanwhile.
    return m_journalBefore.exists && journal == m_journalBefore && !m_lockedBefore && !SaveJournal::Lock::isHeld(m_path);
}

std::vector<std::pair<std::string, std::uint64_t>> Snapshot::differing() const
{
    std::vector<std::pair<std::string, std::uint64_t>> out;
    for (const auto& group : m_companions)
        for (const Companion& f : group.second)
        {
            if (f.differs)
                out.emplace_back(f.found.file, f.hash);
            // A file the project file records that was not there to read
            // may have been on its way into place (a file system whose
            // rename leaves a moment without the name, as fusefat's): told
            // by why it was not read.
            else if (f.recorded && !f.read)
                out.emplace_back(f.found.file.empty() ? f.found.why : f.found.file + ": " + f.why, 0);
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const std::vector<Companion>* Snapshot::companionsOf(const wxXmlNode* group) const
{
    const auto it = m_companions.find(group);
    return it == m_companions.end() ? nullptr : &it->second;
}
} // namespace ProjectSnapshot
