#include "projectfile/SaveJournal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include "model/files/RegularFile.h"
#include "projectfile/CompanionFiles.h"
#include "projectfile/SaveFolder.h"

namespace SaveJournal
{
namespace
{
// Format 3 keeps the save's scratch files of the companion folders in two
// folders of their own (see scratchFolderName); format 2 kept them beside
// their targets and is still read.
const char kHeader[] = "orvex save journal 3";
const char kHeaderBeside[] = "orvex save journal 2";
// Names up to this many bytes are kept whole in scratch names.
const std::size_t kWholeName = 200;

std::function<bool(const char*)>& hook()
{
    static std::function<bool(const char*)> h;
    return h;
}

std::string beside(const std::string& path, const std::string& name)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::string hex16(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Bytes that would break a line or a field are "%XX".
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

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i <= line.size())
    {
        const std::size_t end = line.find(' ', i);
        out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos)
            break;
        i = end + 1;
    }
    return out;
}

bool number(const std::string& text, std::uint64_t& value, bool hex = false)
{
    // Digits only: strtoull alone would pass over blanks and take a sign.
    if (text.empty() || text.size() > (hex ? 16u : 19u))
        return false;
    for (const char c : text)
        if (hex ? !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) : !(c >= '0' && c <= '9'))
            return false;
    value = std::strtoull(text.c_str(), nullptr, hex ? 16 : 10);
    return true;
}

const char* extensionOf(char folder)
{
    return folder == 'B' ? ".bhf" : ".csf";
}

std::string proofText(const FileProof& p)
{
    return std::to_string(p.size) + " " + hex16(p.hash) + " " + std::to_string(p.inode);
}

bool readProof(const std::vector<std::string>& f, std::size_t first, FileProof& p)
{
    p.present = true;
    return f.size() == first + 3 && number(f[first], p.size) && f[first + 1].size() == 16 &&
           number(f[first + 1], p.hash, true) && number(f[first + 2], p.inode);
}

// A proof of a file no save of this program writes: larger than a
// companion file (or, for the project file, than a project file) can be.
bool beyondLimit(const FileProof& p, std::uint64_t limit)
{
    return p.present && p.size > limit;
}

// Whether bytes are the start of a journal's first line, cut short: what a
// save killed as it began its journal leaves.
bool startOfHeader(const std::string& bytes)
{
    for (const char* header : {kHeader, kHeaderBeside})
    {
        const std::string line = std::string(header) + "\n";
        if (bytes.size() < line.size() && line.compare(0, bytes.size(), bytes) == 0)
            return true;
    }
    return false;
}

bool nameOfFolder(const std::string& text, const std::string& escaped, char& folder, std::string& name)
{
    if (text != "B" && text != "C")
        return false;
    folder = text[0];
    return unescape(escaped, name) && isPlainName(name) && endsWith(name, extensionOf(folder));
}
} // namespace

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

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.size() <= 255;
}

bool endsWith(const std::string& text, const char* end)
{
    const std::string e(end);
    return text.size() > e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

bool allowed(const char* step)
{
    if (!hook())
        return true;
    errno = 0;
    if (!hook()(step))
    {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return true;
}

namespace
{
std::function<std::string(const std::string&)>& lookupHook()
{
    static std::function<std::string(const std::string&)> h;
    return h;
}
} // namespace

void setLookupHook(std::function<std::string(const std::string& path)> h)
{
    lookupHook() = std::move(h);
}

std::string lookupPath(const std::string& path)
{
    return lookupHook() ? lookupHook()(path) : path;
}

void setStepHook(std::function<bool(const char* step)> h)
{
    hook() = std::move(h);
}

std::uint64_t hashOf(const std::string& bytes)
{
    return RegularFile::hashBytes(bytes.data(), bytes.size());
}

std::string shortName(const std::string& name)
{
    if (name.size() <= kWholeName)
        return name;
    return name.substr(0, kWholeName - 20) + "~" + hex16(hashOf(name));
}

std::string pathFor(const std::string& projectPath)
{
    return beside(projectPath, "." + shortName(namePart(projectPath)) + ".journal");
}

std::string lockPathFor(const std::string& projectPath)
{
    return beside(projectPath, "." + shortName(namePart(projectPath)) + ".lock");
}

std::string temporaryName(const std::string& target, const std::string& token)
{
    return "." + shortName(target) + "." + token + ".tmp";
}

std::string backupName(const std::string& target, const std::string& token)
{
    return "." + shortName(target) + "." + token + ".bak";
}

std::string scratchFolderName(const std::string& token)
{
    return "." + token + ".new";
}

std::string backupFolderName(const std::string& token)
{
    return "." + token + ".old";
}

std::string doneFolderName(const std::string& token)
{
    return "." + token + ".done";
}

std::string spellingFolderName(const std::string& token)
{
    return "." + token + ".names";
}

std::string spellingProbe(std::size_t index)
{
    return "orvex name probe " + std::to_string(index) + "\n";
}

bool readSpellingProbe(const std::string& bytes, std::size_t& index)
{
    const std::string head = "orvex name probe ";
    std::uint64_t value = 0;
    if (bytes.size() <= head.size() + 1 || bytes.compare(0, head.size(), head) != 0 || bytes.back() != '\n' ||
        !number(bytes.substr(head.size(), bytes.size() - head.size() - 1), value))
        return false;
    index = static_cast<std::size_t>(value);
    return true;
}

bool isOwnFolderName(const std::string& name)
{
    if (name.size() < 18 || name[0] != '.' || name[17] != '.')
        return false;
    for (std::size_t i = 1; i < 17; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    const std::string kind = name.substr(17);
    return kind == ".new" || kind == ".old" || kind == ".done" || kind == ".names";
}

namespace
{
// The journal does not hold the number of parts: a recovery counts them
// from its moves with this figure, so a new figure needs a new format.
const std::size_t kFilesPerPart = 128;
std::size_t g_filesPerPart = kFilesPerPart;
} // namespace

std::size_t filesPerPart()
{
    return g_filesPerPart;
}

void setFilesPerPart(std::size_t files)
{
    g_filesPerPart = files ? files : kFilesPerPart;
}

namespace
{
bool g_setAsideEverywhere = false;
} // namespace

void setSetAsideEverywhere(bool everywhere)
{
    g_setAsideEverywhere = everywhere;
}

bool setAsideEverywhere()
{
    return g_setAsideEverywhere;
}

std::size_t partsFor(std::size_t files)
{
    const std::size_t per = filesPerPart();
    return files <= 2 * per ? 1 : (files + per - 1) / per;
}

std::size_t partOf(const std::string& target, std::size_t parts)
{
    return parts <= 1 ? 0 : static_cast<std::size_t>(hashOf(target) % parts);
}

std::string partFolderName(std::size_t part)
{
    return std::to_string(part);
}

std::string newToken()
{
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
    {
        // No random source: time and process tell saves apart well enough.
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        value = hashOf(std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec) + "." +
                       std::to_string(::getpid()));
    }
    return hex16(value);
}

std::string format(const Journal& journal)
{
    std::string out = std::string(journal.scratchFolders ? kHeader : kHeaderBeside) + "\n";
    out += "token " + journal.token + "\n";
    out += "saver " + escape(journal.host) + " " + std::to_string(journal.pid) + " " +
           std::to_string(journal.started) + "\n";
    out += "project " + escape(journal.projectTarget) + "\n";
    for (const Move& m : journal.moves)
        out += std::string("move ") + m.folder + " " + escape(m.target) + " " +
               (m.old.present ? proofText(m.old) : std::string("-")) + "\n";
    for (const Removal& r : journal.removals)
        out += std::string("remove ") + r.folder + " " + escape(r.name) + " " + proofText(r.file) + "\n";
    out += "planned\n";
    if (journal.staged)
        out += formatStaged(journal);
    return out;
}

std::string formatStaged(const Journal& journal)
{
    std::string out;
    for (const Move& m : journal.moves)
        out += "new " + proofText(m.fresh) + (m.backup.present ? " " + proofText(m.backup) : std::string()) + "\n";
    out += "project-new " + proofText(journal.project) + "\n";
    out += "staged\n";
    return out;
}

bool parse(const std::string& whole, Journal& journal, std::string& reason)
{
    journal = Journal();
    // A journal whose bytes did not reach the disk by a power cut, its
    // size written but not its content, reads as NUL bytes from where
    // they stopped to its end: it ends there, cut short as by a kill. (A
    // NUL byte followed by others is no such cut, and no journal.)
    std::size_t written = whole.size();
    while (written > 0 && whole[written - 1] == '\0')
        --written;
    const std::string bytes = written == whole.size() ? whole : whole.substr(0, written);
    // Complete lines only: a line cut short by a kill is not there.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < bytes.size();)
    {
        const std::size_t end = bytes.find('\n', i);
        if (end == std::string::npos)
            break;
        lines.push_back(bytes.substr(i, end - i));
        i = end + 1;
    }
    // A journal cut short inside its plan, its first line included (empty:
    // killed as it began the journal), is what a save leaves that made no
    // other file yet.
    const auto cutShort = [&]() {
        reason = "it is cut short inside its plan";
        journal.cutShortInPlan = true;
        return false;
    };
    if (!lines.empty() && lines[0] == kHeaderBeside)
        journal.scratchFolders = false;
    else if (lines.empty() && startOfHeader(bytes))
        return cutShort();
    else if (lines.empty() || lines[0] != kHeader)
    {
        reason = "it is no save journal of this program";
        return false;
    }
    const auto bad = [&](std::size_t k, const char* what) {
        reason = "line " + std::to_string(k + 1) + " " + what;
        return false;
    };
    const char* const tooLarge = "records a file larger than any file a save of this program writes";
    std::size_t k = 1;
    if (k >= lines.size())
        return cutShort();
    std::vector<std::string> f;
    if ((f = fields(lines[k])).size() != 2 || f[0] != "token" || f[1].size() != 16)
        return bad(k, "holds no token");
    std::uint64_t value = 0;
    if (!number(f[1], value, true))
        return bad(k, "holds no token");
    journal.token = f[1];
    ++k;
    if (k >= lines.size())
        return cutShort();
    std::uint64_t pid = 0, started = 0;
    if ((f = fields(lines[k])).size() != 4 || f[0] != "saver" || !unescape(f[1], journal.host) ||
        !number(f[2], pid) || !number(f[3], started))
        return bad(k, "names no saver");
    journal.pid = static_cast<long long>(pid);
    journal.started = static_cast<long long>(started);
    ++k;
    if (k >= lines.size())
        return cutShort();
    if ((f = fields(lines[k])).size() != 2 || f[0] != "project" || !unescape(f[1], journal.projectTarget) ||
        !isPlainName(journal.projectTarget))
        return bad(k, "names no project file");
    ++k;
    // Each file once: two moves of one target, or a file both written and
    // removed, is no plan of this program.
    std::set<std::pair<char, std::string>> names;
    for (; k < lines.size() && lines[k] != "planned"; ++k)
    {
        f = fields(lines[k]);
        if (f.size() >= 4 && f[0] == "move")
        {
            Move m;
            if (!nameOfFolder(f[1], f[2], m.folder, m.target))
                return bad(k, "names no file of its folder's kind");
            if (!(f.size() == 4 && f[3] == "-") && !readProof(f, 3, m.old))
                return bad(k, "is malformed");
            if (beyondLimit(m.old, CompanionFiles::kFileLimit))
                return bad(k, tooLarge);
            if (!names.insert({m.folder, m.target}).second)
                return bad(k, "names a file twice");
            journal.moves.push_back(std::move(m));
        }
        else if (f.size() == 6 && f[0] == "remove")
        {
            Removal r;
            if (!nameOfFolder(f[1], f[2], r.folder, r.name))
                return bad(k, "names no file of its folder's kind");
            if (!readProof(f, 3, r.file))
                return bad(k, "is malformed");
            if (beyondLimit(r.file, CompanionFiles::kFileLimit))
                return bad(k, tooLarge);
            if (!names.insert({r.folder, r.name}).second)
                return bad(k, "names a file twice");
            journal.removals.push_back(std::move(r));
        }
        else
            return bad(k, "is malformed");
    }
    if (k >= lines.size())
        return cutShort();
    ++k;
    // The staged record, when complete; a record cut short counts as none.
    std::size_t n = 0;
    for (; k < lines.size() && n < journal.moves.size(); ++k, ++n)
    {
        // The new file, and the backup of the file it replaces (a journal
        // of a save whose backups were all hard links made after this
        // record may name none: the backup is then the replaced file).
        f = fields(lines[k]);
        Move& m = journal.moves[n];
        if ((f.size() != 4 && f.size() != 7) || f[0] != "new" || (f.size() == 7 && !m.old.present))
            return bad(k, "is malformed");
        const std::vector<std::string> fresh(f.begin(), f.begin() + 4);
        if (!readProof(fresh, 1, m.fresh))
            return bad(k, "is malformed");
        if (f.size() == 7)
        {
            const std::vector<std::string> backup{"new", f[4], f[5], f[6]};
            if (!readProof(backup, 1, m.backup))
                return bad(k, "is malformed");
        }
        else if (m.old.present)
            m.backup = m.old;
        if (beyondLimit(m.fresh, CompanionFiles::kFileLimit) || beyondLimit(m.backup, CompanionFiles::kFileLimit))
            return bad(k, tooLarge);
    }
    if (k >= lines.size())
        return true;
    f = fields(lines[k]);
    if (f.size() != 4 || f[0] != "project-new" || !readProof(f, 1, journal.project))
        return bad(k, "is malformed");
    if (beyondLimit(journal.project, kProjectFileLimit))
        return bad(k, tooLarge);
    ++k;
    if (k >= lines.size())
        return true;
    if (lines[k] != "staged" || k + 1 != lines.size())
        return bad(k, "is malformed");
    journal.staged = true;
    return true;
}

std::string Places::folderOf(char folder) const
{
    if (folder == 'P')
        return projectFolder;
    const std::string sub = CompanionFiles::folderName(folder == 'B' ? CompanionFiles::Kind::Borehole
                                                                      : CompanionFiles::Kind::CrossSection);
    return dataFolder.empty() || dataFolder.back() == '/' ? dataFolder + sub : dataFolder + "/" + sub;
}

bool placesOf(const std::string& projectPath, Places& places, std::string& reason)
{
    if (!RegularFile::resolveLinks(projectPath, places.projectFile, reason))
        return false;
    places.projectFolder = folderPart(places.projectFile);
    places.dataFolder = CompanionFiles::dataFolderOf(projectPath);
    places.journalFile = pathFor(projectPath);
    places.lockFile = lockPathFor(projectPath);
    return true;
}
} // namespace SaveJournal
