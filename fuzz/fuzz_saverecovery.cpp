// The recovery an open runs (SaveJournal::recover), and then a save's
// taking of the lock, on a scratch project folder built from the input: the
// journal's text, then the files present.
//
//   <journal text>
//   === f B B1.bhf        a regular file in "Boreholes" ('P' the project's
//   <its content>          folder, 'D' the data folder, 'C' "CrossSections")
//   === l B .B1.bhf.x.tmp  a link to a file outside the project
//   === h P .site.orvw.lock   a second (hard) name of the file the first
//   O secret.bhf              line names ('O' the folder outside)
//   === w P .site.orvw.lock   a regular file that another program holds a
//   <its content>             lock on while the recovery runs
//   === p C S1.csf         a FIFO;  === d C S1.csf  a folder
//   === L B                "Boreholes" a link to a folder outside
//
// In the journal "@SIZE:B:name@", "@HASH:B:name@" and "@INO:B:name@" stand
// for the size, hash and inode of a file made by the input, so that inputs
// reach the paths where proofs match. After the recovery and after the
// lock is taken and let go, no file outside the project's folder may have
// changed in content or mode, and no file of the project may be gone or
// changed unless the journal proves it the save's: its content is one the
// journal describes or it carries the journal's token in a scratch name; of
// a journal of the earlier format, it is a scratch file named after its
// target and the saver's process, or a target its backup so named was put
// back over. The journal itself and the lock's own name may change, but no
// file reached through the lock's name: no lock file a save made is left,
// and none is writable by everyone.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/files/RegularFile.h"
#include "projectfile/SaveFolder.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"

namespace fs = std::filesystem;

namespace
{
struct Entry
{
    std::string kind;
    std::uint64_t size = 0, hash = 0;
    std::string bytes;
    unsigned mode = 0;
    std::uint64_t inode = 0;  // not compared: a file put back has its backup's
    bool operator==(const Entry& o) const { return kind == o.kind && bytes == o.bytes && mode == o.mode; }
};

std::map<std::string, Entry> snapshot(const std::string& root)
{
    std::map<std::string, Entry> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    {
        Entry e;
        struct stat info;
        if (::lstat(it->path().c_str(), &info) == 0)
        {
            e.mode = info.st_mode & 07777;
            e.inode = static_cast<std::uint64_t>(info.st_ino);
        }
        const fs::file_status s = it->symlink_status();
        if (fs::is_symlink(s))
        {
            e.kind = "link " + fs::read_symlink(it->path(), ec).string();
            e.mode = 0;  // a link's own mode means nothing
        }
        else if (fs::is_regular_file(s))
        {
            std::string why;
            RegularFile::read(it->path().string(), e.bytes, why);
            e.kind = "file";
            e.size = e.bytes.size();
            e.hash = SaveJournal::hashOf(e.bytes);
        }
        else
            e.kind = fs::is_directory(s) ? "folder" : "special";
        out[it->path().string()] = e;
    }
    return out;
}

std::string folderOf(const std::string& work, char letter)
{
    switch (letter)
    {
    case 'P':
        return work;
    case 'D':
        return work + "/site";
    case 'B':
        return work + "/site/Boreholes";
    case 'C':
        return work + "/site/CrossSections";
    case 'O':
        return work + "/../outside";
    default:
        return std::string();
    }
}

bool plain(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.size() < 200;
}

[[noreturn]] void fail(const char* what, const std::string& path)
{
    std::fprintf(stderr, "%s: %s\n", what, path.c_str());
    std::abort();
}

// Whether name is the scratch name the earlier format's saver gave a file
// of target: ".<target cut to 200 bytes>.<word><pid>_<digits>".
bool ownScratch(const std::string& name, const std::string& target, const char* word, const std::string& pid)
{
    const std::string stem = "." + target.substr(0, 200) + "." + word + pid + "_";
    return name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
           name.find_first_not_of("0123456789", stem.size()) == std::string::npos;
}

// What a journal of the earlier format proves is its save's: its own
// scratch files (by path), and each target with its backup's path.
struct LegacyProof
{
    std::set<std::string> scratch;
    std::map<std::string, std::string> backupOf;
};

LegacyProof legacyProof(const std::string& journal, const std::string& work)
{
    LegacyProof proof;
    std::vector<std::vector<std::string>> lines;
    std::string pid;
    for (std::size_t i = 0; i < journal.size();)
    {
        std::size_t end = journal.find('\n', i);
        if (end == std::string::npos)
            end = journal.size();
        std::vector<std::string> f;
        const std::string line = journal.substr(i, end - i);
        for (std::size_t a = 0; a <= line.size();)
        {
            const std::size_t b = std::min(line.find(' ', a), line.size());
            f.push_back(line.substr(a, b - a));
            a = b + 1;
        }
        if (f.size() == 2 && f[0] == "pid" && !f[1].empty() && f[1].size() < 19 &&
            f[1].find_first_not_of("0123456789") == std::string::npos)
            pid = std::to_string(std::atoll(f[1].c_str()));
        lines.push_back(f);
        i = end + 1;
    }
    for (const std::vector<std::string>& f : lines)
    {
        const bool project = f.size() == 6 && f[0] == "project";
        const bool move = f.size() == 5 && f[0] == "move" && (f[1] == "B" || f[1] == "C");
        if (!project && !move)
            continue;
        const std::size_t first = project ? 3 : 2;
        std::string temporary, target, backup;
        if (pid.empty() || !SaveJournal::unescape(f[first], temporary) || !SaveJournal::unescape(f[first + 1], target) ||
            !SaveJournal::unescape(f[first + 2], backup) || !ownScratch(temporary, target, "tmp", pid) ||
            !ownScratch(backup, target, "bak", pid))
            continue;
        const std::string folder = folderOf(work, project ? 'P' : f[1][0]);
        proof.scratch.insert(folder + "/" + temporary);
        proof.scratch.insert(folder + "/" + backup);
        if (!project)
            proof.backupOf[folder + "/" + target] = folder + "/" + backup;
    }
    return proof;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string root = (fs::temp_directory_path() / ("orvex_fuzz_recovery_" + std::to_string(::getpid()))).string();
    std::error_code ec;
    fs::remove_all(root, ec);
    const std::string work = root + "/work", outside = root + "/outside";
    fs::create_directories(work + "/site/Boreholes");
    fs::create_directories(work + "/site/CrossSections");
    fs::create_directories(outside + "/Boreholes");
    std::ofstream(outside + "/secret.bhf") << "outside";
    std::ofstream(outside + "/Boreholes/B1.bhf") << "another project's";
    std::ofstream(work + "/site.orvw") << "<project/>";

    // The journal, then the files.
    std::vector<int> held;
    std::size_t at = input.find("\n=== ");
    std::string journal = input.substr(0, at == std::string::npos ? input.size() : at + 1);
    while (at != std::string::npos)
    {
        const std::size_t head = at + 5;
        const std::size_t eol = input.find('\n', head);
        const std::size_t next = eol == std::string::npos ? std::string::npos : input.find("\n=== ", eol);
        const std::string header = input.substr(head, eol == std::string::npos ? std::string::npos : eol - head);
        const std::string content = eol == std::string::npos ? std::string()
                                                             : input.substr(eol + 1, next == std::string::npos
                                                                                         ? std::string::npos
                                                                                         : next - eol - 1);
        at = next;
        if (header.size() < 3 || header[1] != ' ')
            continue;
        const std::string folder = folderOf(work, header[2]);
        if (folder.empty())
            continue;
        if (header[0] == 'L' && (header[2] == 'B' || header[2] == 'C'))
        {
            fs::remove_all(folder, ec);
            fs::create_directory_symlink(outside + "/Boreholes", folder, ec);
            continue;
        }
        if (header.size() < 5 || header[3] != ' ' || !plain(header.substr(4)))
            continue;
        const std::string path = folder + "/" + header.substr(4);
        fs::remove_all(path, ec);
        if (header[0] == 'f' || header[0] == 'w')
            std::ofstream(path, std::ios::binary) << content;
        if (header[0] == 'w')
        {
            // Held as another program holds a lock, until the end.
            const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct flock lock;
            std::memset(&lock, 0, sizeof lock);
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0)
                held.push_back(fd);
            else if (fd >= 0)
                ::close(fd);
        }
        else if (header[0] == 'h' && content.size() > 2 && content[1] == ' ')
        {
            const std::string name = content.substr(2, content.find('\n') == std::string::npos
                                                           ? std::string::npos
                                                           : content.find('\n') - 2);
            const std::string from = folderOf(work, content[0]);
            if (!from.empty() && plain(name))
                fs::create_hard_link(from + "/" + name, path, ec);
        }
        else if (header[0] == 'l')
            fs::create_symlink(outside + "/secret.bhf", path, ec);
        else if (header[0] == 'p')
            ::mkfifo(path.c_str(), 0600);
        else if (header[0] == 'd')
            fs::create_directory(path, ec);
    }
    // Proofs of the files made.
    for (std::size_t p = journal.find('@'); p != std::string::npos; p = journal.find('@', p + 1))
    {
        const std::size_t q = journal.find('@', p + 1);
        if (q == std::string::npos)
            break;
        const std::string token = journal.substr(p + 1, q - p - 1);
        const std::size_t c1 = token.find(':');
        const std::size_t c2 = c1 == std::string::npos ? c1 : token.find(':', c1 + 1);
        if (c2 == std::string::npos || c2 != c1 + 2)
            continue;
        const std::string what = token.substr(0, c1);
        const std::string path = folderOf(work, token[c1 + 1]) + "/" + token.substr(c2 + 1);
        struct stat info;
        std::string bytes, why;
        if ((what != "SIZE" && what != "HASH" && what != "INO") || ::lstat(path.c_str(), &info) != 0)
            continue;
        RegularFile::read(path, bytes, why);
        char text[32];
        if (what == "SIZE")
            std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(info.st_size));
        else if (what == "INO")
            std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(info.st_ino));
        else
            std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(SaveJournal::hashOf(bytes)));
        journal.replace(p, q - p + 1, text);
        p += std::string(text).size() - 1;
    }
    const std::string journalPath = work + "/.site.orvw.journal";
    std::ofstream(journalPath, std::ios::binary) << journal;

    const auto before = snapshot(root);
    SaveJournal::recover(work + "/site.orvw", false, 0);
    const auto recovered = snapshot(root);
    const std::string lockPath = work + "/.site.orvw.lock";
    {
        // A save's taking of the lock, in what the recovery left: the file
        // it holds is one of its own, no other file's second name, and
        // writable by no one else.
        SaveJournal::Lock lock;
        std::string holder, why;
        if (lock.take(work + "/site.orvw", 0, holder, why) == SaveJournal::Lock::Result::Held)
        {
            struct stat info;
            if (::lstat(lockPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
                (info.st_mode & S_IWOTH))
                fail("the lock held is no regular file of one name, writable by its owner only", lockPath);
            for (const auto& [path, entry] : recovered)
                if (entry.kind == "file" && entry.inode == static_cast<std::uint64_t>(info.st_ino))
                    fail("the lock held is a file that was there before", path);
        }
    }
    const auto after = snapshot(root);
    for (const int fd : held)
        ::close(fd);

    SaveJournal::Journal parsed;
    std::string reason;
    const bool current = SaveJournal::parse(journal, parsed, reason);
    std::set<std::pair<std::uint64_t, std::uint64_t>> described;
    if (current)
    {
        const auto add = [&](const SaveJournal::FileProof& p) {
            if (p.present)
                described.insert({p.size, p.hash});
        };
        add(parsed.project);
        for (const SaveJournal::Move& m : parsed.moves)
        {
            add(m.old);
            add(m.fresh);
        }
        for (const SaveJournal::Removal& r : parsed.removals)
            add(r.file);
    }
    const LegacyProof legacy = current ? LegacyProof() : legacyProof(journal, work);
    const auto check = [&](const std::map<std::string, Entry>& was, const std::map<std::string, Entry>& now,
                           bool lockOnly) {
        for (const auto& [path, old] : was)
        {
            const auto it = now.find(path);
            if (it != now.end() && it->second == old)
                continue;
            if (path.compare(0, outside.size(), outside) == 0)
                fail("a file outside the project was changed", path);
            if (path == lockPath || (!lockOnly && path == journalPath))
                continue;
            if (lockOnly)
                fail("taking the lock changed a file other than the lock's name", path);
            if (old.kind != "file")
                fail("something that is no file of the save was changed", path);
            const std::string name = fs::path(path).filename().string();
            bool ours = described.count({old.size, old.hash}) > 0;
            if (current && !parsed.token.empty())
                ours = ours || name.find("." + parsed.token + ".tmp") != std::string::npos ||
                       name.find("." + parsed.token + ".bak") != std::string::npos;
            if (!current)
            {
                ours = legacy.scratch.count(path) > 0;
                // A target its own backup was put back over.
                const auto backup = legacy.backupOf.find(path);
                ours = ours || (backup != legacy.backupOf.end() && it != now.end() && was.count(backup->second) &&
                                it->second.kind == "file" && it->second.bytes == was.at(backup->second).bytes);
            }
            if (!ours)
                fail("a file the journal does not prove the save's was removed or changed", path);
        }
        for (const auto& [path, entry] : now)
            if (!was.count(path) && fs::path(path).filename().string().compare(0, 15, ".site.orvw.lock") == 0)
                fail("a lock file of a save was left", path);
    };
    check(before, recovered, false);
    check(recovered, after, true);
    fs::remove_all(root, ec);
    return 0;
}
