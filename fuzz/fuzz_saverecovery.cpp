// The recovery an open runs (SaveJournal::recover), on a scratch project
// folder built from the input: the journal's text, then the files present.
//
//   <journal text>
//   === f B B1.bhf        a regular file in "Boreholes" ('P' the project's
//   <its content>          folder, 'D' the data folder, 'C' "CrossSections")
//   === l B .B1.bhf.x.tmp  a link to a file outside the project
//   === p C S1.csf         a FIFO;  === d C S1.csf  a folder
//   === L B                "Boreholes" a link to a folder outside
//
// In the journal "@SIZE:B:name@", "@HASH:B:name@" and "@INO:B:name@" stand
// for the size, hash and inode of a file made by the input, so that inputs
// reach the paths where proofs match. After the recovery, no file outside
// the project's folder may have changed, and no file of the project may be
// gone or changed unless its content is one the journal describes, it
// carries the journal's token in a scratch name, it is the journal or the
// lock itself, or (a journal of the earlier format) the journal names it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "model/files/RegularFile.h"
#include "projectfile/SaveJournal.h"

namespace fs = std::filesystem;

namespace
{
struct Entry
{
    std::string kind;
    std::uint64_t size = 0, hash = 0;
    std::string bytes;
};

std::map<std::string, Entry> snapshot(const std::string& root)
{
    std::map<std::string, Entry> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    {
        Entry e;
        const fs::file_status s = it->symlink_status();
        if (fs::is_symlink(s))
            e.kind = "link " + fs::read_symlink(it->path(), ec).string();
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
        if (header[0] == 'f')
            std::ofstream(path, std::ios::binary) << content;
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
    const auto after = snapshot(root);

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
    for (const auto& [path, was] : before)
    {
        const auto now = after.find(path);
        if (now != after.end() && now->second.kind == was.kind && now->second.bytes == was.bytes)
            continue;
        if (path.compare(0, outside.size(), outside) == 0)
            fail("a file outside the project was changed", path);
        const std::string name = fs::path(path).filename().string();
        if (path == journalPath || name == ".site.orvw.lock")
            continue;
        if (was.kind != "file")
            fail("something that is no file of the save was changed", path);
        bool ours = described.count({was.size, was.hash}) > 0;
        if (current && !parsed.token.empty())
            ours = ours || name.find("." + parsed.token + ".tmp") != std::string::npos ||
                   name.find("." + parsed.token + ".bak") != std::string::npos;
        if (!current)
            ours = ours || journal.find(name) != std::string::npos;
        if (!ours)
            fail("a file whose content the journal does not describe was removed or replaced", path);
    }
    fs::remove_all(root, ec);
    return 0;
}
