#include "projectfile/CompanionFiles.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <climits>
#include <clocale>
#include <cwchar>
#include <cwctype>

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include "model/CProject.h"
#include "model/SafeFileName.h"
#include "projectfile/SaveFolder.h"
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

// What stands at a companion file's path, links not followed, as the
// folder finds it (SaveJournal::lookupPath).
bool lookAt(const std::string& path, struct stat& info)
{
    return ::lstat(SaveJournal::lookupPath(path).c_str(), &info) == 0;
}

bool isRegularNoLink(const std::string& path)
{
    struct stat info;
    return lookAt(path, info) && S_ISREG(info.st_mode);
}

// The name with the case of each ASCII letter turned.
std::string flippedCase(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Whether the folder at path finds names without regard to case (FAT,
// exFAT, shares of Windows servers, folders made to fold case): its own
// name with every letter's case turned finds a folder in its parent where
// no entry of that spelling stands. (A FUSE file system may give each
// spelling an inode of its own, so the look is by name, not by inode.)
bool foldsCase(const std::string& folder)
{
    const std::string parent = parentOf(folder);
    const size_t slash = folder.rfind('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    const std::string flipped = flippedCase(name);
    struct stat other;
    if (flipped == name || !lookAt(parent.empty() ? flipped : join(parent, flipped), other) || !S_ISDIR(other.st_mode))
        return false;
    DIR* listing = ::opendir(SaveJournal::lookupPath(parent.empty() ? std::string(".") : parent).c_str());
    if (!listing)
        return false;
    bool spelled = false;
    while (const dirent* e = ::readdir(listing))
        if (flipped == e->d_name)
        {
            spelled = true;
            break;
        }
    ::closedir(listing);
    return !spelled;
}

const std::string& projectPathOf(const CProject& project)
{
    return project.path.empty() ? project.dataPath : project.path;
}

const char* objectWord(Kind kind)
{
    return kind == Kind::Borehole ? "borehole" : "cross section";
}

// Whether the names at the indices are plain ASCII without "~" and apart
// when the case of their letters is set aside. Such names are never one
// file in a folder that folds case: every such folder folds ASCII letters
// and nothing else of ASCII, and a FAT folder's short names that are no
// long name's spelling carry a "~". Only names other than these (accents,
// other scripts, a "~", two names that differ in case alone) need the
// folder asked, so a first save of many plain names makes no probe files.
bool plainAndApart(const std::vector<std::string>& names, const std::vector<size_t>& indices)
{
    std::unordered_set<std::string> folded;
    for (const size_t i : indices)
    {
        std::string key = names[i];
        for (char& c : key)
        {
            if (static_cast<unsigned char>(c) >= 0x80 || c == '~')
                return false;
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        if (!folded.insert(key).second)
            return false;
    }
    return true;
}

// Which of names (distinct plain names of files in folder, which folds
// case) the folder takes for one file: for each, the first name of the
// list that is the same file (itself where none is before it). The folder
// answers, not a table of letters: exFAT folds by a table of its own (the
// Greek final sigma and sigma are one letter there, "ǅ" and "ǆ" are not),
// and a FAT folder finds a file by its short name too. Its answers:
// - a name a look-up finds while the listing does not hold it as it is
//   spelt is another spelling of a listed file;
// - names the listing holds are files of their own, each;
// - a name a look-up does not find is no spelling of a file that stands.
// So a name not found can be one file only with another not found, and a
// name found but not listed with any other found name. Those are asked of
// the folder itself: each of them gets a probe file in a folder of the
// save's own there (made with O_EXCL, as a look-up finds it by any
// spelling; it holds its number), and each listed name is looked up there.
// Nothing is asked, and nothing made, where every name found is listed
// and the names not found are at most one, or plain and apart
// (plainAndApart: a save of one new object among any number of others, a
// first save or a rename of plain names). False with a reason where the
// folder cannot be asked. seen holds what a look at each name found where that is known already
// (1 found, 0 not; -1: looked at here).
bool sameFiles(const std::string& folder, const std::vector<std::string>& names, const std::vector<int>& seen,
               std::vector<size_t>& first, std::string& reason)
{
    first.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        first[i] = i;
    std::unordered_set<std::string> listed;
    if (DIR* listing = ::opendir(SaveJournal::lookupPath(folder).c_str()))
    {
        while (const dirent* e = ::readdir(listing))
            listed.insert(e->d_name);
        ::closedir(listing);
    }
    std::vector<size_t> missing, unlisted, spelt;
    for (size_t i = 0; i < names.size(); ++i)
    {
        struct stat info;
        if (seen[i] == 0 || (seen[i] < 0 && !lookAt(join(folder, names[i]), info)))
            missing.push_back(i);
        else
            (listed.count(names[i]) ? spelt : unlisted).push_back(i);
    }
    if (unlisted.empty() && (missing.size() < 2 || plainAndApart(names, missing)))
        return true;

    const std::string probes = join(folder, SaveJournal::spellingFolderName(SaveJournal::newToken()));
    if (::mkdir(probes.c_str(), 0700) != 0)
    {
        reason = "the folder \"" + folder + "\" cannot be asked which names it takes for one file: \"" + probes +
                 "\" cannot be made (" + std::strerror(errno) + ")";
        return false;
    }
    const auto root = [&first](size_t i) {
        while (first[i] != i)
            i = first[i];
        return i;
    };
    const auto join2 = [&](size_t a, size_t b) {
        const size_t x = root(a), y = root(b);
        first[std::max(x, y)] = std::min(x, y);
    };
    // The number of the probe file a look-up by name finds there, if any.
    const auto probeFound = [&](const std::string& name, size_t& index) {
        struct stat info;
        std::string bytes, why;
        return lookAt(join(probes, name), info) &&
               RegularFile::read(SaveJournal::lookupPath(join(probes, name)), bytes, why, 64) &&
               SaveJournal::readSpellingProbe(bytes, index) && index < names.size();
    };
    std::vector<std::string> made;
    bool ok = true;
    for (const std::vector<size_t>* group : {&missing, &unlisted})
        for (const size_t i : *group)
        {
            size_t other = 0;
            if (probeFound(names[i], other))
            {
                join2(i, other);
                continue;
            }
            const std::string path = join(probes, names[i]);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            const std::string text = SaveJournal::spellingProbe(i);
            if (fd < 0 || !RegularFile::writeAll(fd, text.data(), text.size()))
            {
                // Found by O_EXCL where a look-up did not: one file still.
                if (fd < 0 && errno == EEXIST && probeFound(names[i], other))
                {
                    join2(i, other);
                    continue;
                }
                reason = "the folder \"" + folder + "\" cannot be asked which names it takes for one file: \"" +
                         path + "\" cannot be written (" + std::strerror(errno) + ")";
                if (fd >= 0)
                    ::close(fd);
                ok = false;
                break;
            }
            ::close(fd);
            made.push_back(path);
        }
    if (ok && !unlisted.empty())
        for (const size_t i : spelt)
        {
            size_t other = 0;
            if (probeFound(names[i], other))
                join2(i, other);
        }
    for (const std::string& path : made)
        ::unlink(path.c_str());
    ::rmdir(probes.c_str());
    for (size_t i = 0; i < names.size(); ++i)
        first[i] = root(i);
    return ok;
}

// Why two objects of the kind cannot be saved: their files are one file,
// the one at target.
std::string oneFile(Kind kind, const std::string& a, const std::string& b, const std::string& target)
{
    // The wording alone follows the case of the letters; the folder said
    // that the two are one file.
    const bool caseOnly = foldedCase(a) == foldedCase(b);
    return std::string("the file names of the ") + objectWord(kind) + "s \"" + a + "\" and \"" + b + "\" " +
           (caseOnly ? "differ only in case, which the folder \"" : "are one file in the folder \"") +
           parentOf(target) + "\"" + (caseOnly ? " does not tell apart" : ", which does not tell them apart") +
           ": both would be \"" + target + "\"; rename one of them";
}
} // namespace

std::string foldedCase(const std::string& name)
{
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string out;
    std::mbstate_t state{};
    for (size_t i = 0; i < name.size();)
    {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80 || !utf8)
        {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            ++i;
            continue;
        }
        wchar_t wide = 0;
        const locale_t previous = ::uselocale(utf8);
        const size_t n = std::mbrtowc(&wide, name.data() + i, name.size() - i, &state);
        char lower[MB_LEN_MAX];
        const size_t m = n == 0 || n > name.size() - i ? static_cast<size_t>(-1)
                                                      : std::wcrtomb(lower, static_cast<wchar_t>(::towlower_l(
                                                                                static_cast<wint_t>(wide), utf8)),
                                                                     &state);
        ::uselocale(previous);
        if (m == static_cast<size_t>(-1))
        {
            state = std::mbstate_t{};
            out += name[i++];
            continue;
        }
        out.append(lower, m);
        i += n;
    }
    return out;
}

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

std::string listOfFiles(const std::vector<std::string>& paths)
{
    std::string list;
    for (size_t i = 0; i < paths.size() && i < 10; ++i)
        list += "\n\"" + paths[i] + "\"";
    if (paths.size() > 10)
        list += "\n(and " + std::to_string(paths.size() - 10) + " more)";
    return list;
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

namespace
{
std::string quotedList(const std::vector<std::string>& items, const char* last)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            text += i + 1 == items.size() ? std::string(" ") + last + " " : std::string(", ");
        text += "\"" + items[i] + "\"";
    }
    return text;
}

// Why an object gets none of the files that could be its own: the files,
// and the names of the objects that claim them (its own among them).
std::string ambiguity(Kind kind, const std::vector<std::string>& files, const std::vector<std::string>& claimants)
{
    std::string text = "its file ";
    const std::string rivals =
        claimants.size() < 2 ? std::string()
                             : "the " + std::string(objectWord(kind)) + "s " + quotedList(claimants, "and");
    if (files.size() == 1)
        return text + "\"" + files[0] + "\" is ambiguous" +
               (rivals.empty() ? std::string() : ": " + rivals + (claimants.size() == 2 ? " both" : " all") +
                                                     " claim it");
    return text + "is ambiguous: " + quotedList(files, "or") +
           (rivals.empty() ? std::string() : " (claimed by " + rivals + ")");
}
} // namespace

std::vector<Found> findAll(const std::string& projectPath, const std::string& storedName, Kind kind,
                           const std::vector<std::string>& names)
{
    std::vector<Found> found(names.size());
    for (size_t k = 0; k < names.size(); ++k)
        found[k].why = "its file \"" + pathIn(dataFolderOf(projectPath), kind, names[k]) + "\" was not found";
    if (projectPath.empty())
        return found;
    // The folder named after the file, then those named after the stored
    // project name (as earlier versions wrote it).
    std::vector<std::string> folders{dataFolderOf(projectPath)};
    const std::string parent = parentOf(projectPath);
    for (const std::string& form : formsOf(storedName))
    {
        const std::string folder = parent.empty() ? form : join(parent, form);
        if (!form.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    std::vector<std::vector<std::string>> forms;
    for (const std::string& name : names)
        forms.push_back(fileNameForms(name));
    // Found or told ambiguous: not looked for in a later folder.
    std::vector<char> settled(names.size(), 0);
    // The first thing that is no regular file (a FIFO, a device, a folder)
    // standing where an object's file could be, and what it is: an object
    // that finds no file is told so rather than that nothing was there.
    std::vector<std::string> irregular(names.size());
    std::vector<const char*> irregularKind(names.size(), nullptr);

    for (const std::string& data : folders)
    {
        const std::string folder = join(data, folderName(kind));
        // Each object's existing file under each naming ("" where none),
        // and how many files of the folder each naming accounts for: two
        // names that one naming gives one file (it wrote one over the
        // other) count once.
        std::vector<std::vector<std::string>> at(names.size(), std::vector<std::string>(kFileNameLayouts));
        std::unordered_set<std::string> files[kFileNameLayouts];
        for (size_t k = 0; k < names.size(); ++k)
            for (int layout = 0; layout < kFileNameLayouts && !settled[k]; ++layout)
            {
                const std::string& form = forms[k][static_cast<size_t>(layout)];
                if (form.empty())
                    continue;
                const std::string file = join(folder, form + extension(kind));
                struct stat info;
                if (::stat(file.c_str(), &info) != 0)
                    continue;
                if (S_ISREG(info.st_mode))
                {
                    at[k][static_cast<size_t>(layout)] = file;
                    files[layout].insert(file);
                }
                else if (irregular[k].empty())
                {
                    irregular[k] = file;
                    irregularKind[k] = S_ISDIR(info.st_mode)    ? "a folder"
                                       : S_ISFIFO(info.st_mode) ? "a FIFO (named pipe)"
                                       : S_ISSOCK(info.st_mode) ? "a socket"
                                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                                         : "something else";
                }
            }
        size_t best = 0;
        for (const auto& f : files)
            best = std::max(best, f.size());
        if (best == 0)
            continue;
        // The namings that account for the most files: the folder was
        // written under one of them. Where they agree on an object's file
        // and no object of another name claims it under any of them, the
        // file is that object's; otherwise the folder does not tell whose
        // it is, and the user is told which objects claim it.
        std::vector<int> taken;
        for (int layout = 0; layout < kFileNameLayouts; ++layout)
            if (files[layout].size() == best)
                taken.push_back(layout);
        const auto isTaken = [&taken](int layout) {
            return std::find(taken.begin(), taken.end(), layout) != taken.end();
        };
        // Every file an object names under a naming taken, with the objects
        // that name it.
        std::unordered_map<std::string, std::vector<size_t>> claims;
        std::vector<std::vector<std::string>> candidates(names.size());
        for (size_t k = 0; k < names.size(); ++k)
            for (const int layout : taken)
            {
                const std::string& file = at[k][static_cast<size_t>(layout)];
                if (file.empty() ||
                    std::find(candidates[k].begin(), candidates[k].end(), file) != candidates[k].end())
                    continue;
                candidates[k].push_back(file);
                claims[file].push_back(k);
            }
        // The distinct names of the objects that claim a file, in the order
        // of the objects: worked out once per file, however many objects
        // (of one name, in an older project) share it.
        using Claims = std::unordered_map<std::string, std::vector<size_t>>;
        std::unordered_map<const std::vector<size_t>*, std::vector<std::string>> namesOfClaims;
        const auto claimantNames = [&](const std::vector<size_t>& objects) -> const std::vector<std::string>& {
            auto [it, fresh] = namesOfClaims.emplace(&objects, std::vector<std::string>());
            if (fresh)
            {
                std::unordered_set<std::string> seen;
                for (const size_t j : objects)
                    if (seen.insert(names[j]).second)
                        it->second.push_back(names[j]);
            }
            return it->second;
        };
        // The distinct names of the objects that claim any of the files.
        const auto claimantsOf = [&](const std::vector<std::string>& claimed, const Claims& by) {
            if (claimed.size() == 1)
                return claimantNames(by.at(claimed.front()));
            std::vector<size_t> objects;
            for (const std::string& file : claimed)
                for (const size_t j : by.at(file))
                    objects.push_back(j);
            std::sort(objects.begin(), objects.end());
            std::vector<std::string> out;
            std::unordered_set<std::string> seen;
            for (const size_t j : objects)
                if (seen.insert(names[j]).second)
                    out.push_back(names[j]);
            return out;
        };
        const auto settle = [&](size_t k, const std::vector<std::string>& claimed, const Claims& by,
                                std::unordered_set<std::string>& given) {
            const std::vector<std::string> claimants = claimantsOf(claimed, by);
            settled[k] = 1;
            // One object's own (two objects of one name share a file): the
            // first naming taken, today's before earlier ones.
            if (claimants.size() == 1)
            {
                found[k].file = claimed.front();
                found[k].why.clear();
                given.insert(claimed.front());
            }
            else
                found[k].why = ambiguity(kind, claimed, claimants);
        };
        std::unordered_set<std::string> given;
        for (size_t k = 0; k < names.size(); ++k)
            if (!settled[k] && !candidates[k].empty())
                settle(k, candidates[k], claims, given);
        // An object with no file under the namings taken may have one under
        // another (a file an earlier version left): a file no object claims
        // under a naming taken, today's naming first. Objects of different
        // names that come to one file this way are told it is ambiguous.
        Claims others;
        std::vector<std::string> choice(names.size());
        for (size_t k = 0; k < names.size(); ++k)
            for (int layout = 0; layout < kFileNameLayouts && !settled[k] && choice[k].empty(); ++layout)
            {
                const std::string& file = at[k][static_cast<size_t>(layout)];
                if (!file.empty() && !isTaken(layout) && !claims.count(file) && !given.count(file))
                {
                    choice[k] = file;
                    others[file].push_back(k);
                }
            }
        for (size_t k = 0; k < names.size(); ++k)
            if (!choice[k].empty())
                settle(k, {choice[k]}, others, given);
    }
    for (size_t k = 0; k < names.size(); ++k)
        if (!settled[k] && !irregular[k].empty())
            found[k].why = "its file \"" + irregular[k] + "\" is no regular file: " + irregularKind[k] +
                           " stands there";
    return found;
}

std::vector<Found> findAll(const CProject& project, Kind kind, const std::vector<std::string>& names)
{
    return findAll(projectPathOf(project), project.name, kind, names);
}

Found find(const CProject& project, Kind kind, const std::string& name)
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

namespace
{
const char kMarker[] = ".orvex-data-folder";
const char kMarkerHeader[] = "orvex data folder 1\nproject ";

// The project file named in the marker, "" when there is none.
std::string markedOwner(const SaveJournal::Folder& data)
{
    std::string bytes, reason;
    struct stat info;
    if (!data.isOpen() || !data.read(kMarker, bytes, info, reason, 4096))
        return std::string();
    const std::string header = kMarkerHeader;
    if (bytes.compare(0, header.size(), header) != 0 || bytes.back() != '\n')
        return std::string();
    return bytes.substr(header.size(), bytes.size() - header.size() - 1);
}
} // namespace

bool ownsDataFolder(const std::string& projectPath)
{
    SaveJournal::Folder folder;
    std::string reason;
    if (!folder.open(dataFolderOf(projectPath), reason))
        return false;
    const std::string owner = markedOwner(folder);
    return (owner.empty() ? SaveJournal::namePart(dataFolderOf(projectPath)) + ".orvw" : owner) ==
           SaveJournal::namePart(projectPath);
}

bool claimDataFolder(const std::string& projectPath, std::string& reason)
{
    const std::string data = dataFolderOf(projectPath);
    const std::string own = SaveJournal::namePart(projectPath);
    SaveJournal::Folder folder;
    bool missing = false;
    if (!folder.open(data, reason, &missing))
        return missing;
    std::string owner = markedOwner(folder);
    const bool marked = !owner.empty();
    if (!marked)
        owner = SaveJournal::namePart(data) + ".orvw";
    const std::string parent = parentOf(projectPath);
    const std::string ownerPath = parent.empty() ? owner : join(parent, owner);
    // The owner's files are here only when this folder is the owner's data
    // folder: a project copied with its folder under another name ("copy/"
    // beside "copy.orvw") carries the marker of the original, whose own
    // folder is elsewhere.
    struct stat here, theirs;
    if (owner != own && owner.find('/') == std::string::npos && RegularFile::exists(ownerPath) &&
        ::fstat(folder.descriptor(), &here) == 0 && ::stat(dataFolderOf(ownerPath).c_str(), &theirs) == 0 &&
        SaveJournal::sameNode(here, theirs))
    {
        reason = "the data folder \"" + data + "\" holds the boreholes and cross sections of the project file \"" +
                 ownerPath + "\"; saving \"" + own +
                 "\" there would change that project. Save this project under another name (Save as)";
        return false;
    }
    if (marked && owner == own)
        return true;
    // This project's from now on; a marker that cannot be written leaves the
    // folder as earlier versions left it.
    SaveJournal::FileProof proof;
    std::string why;
    const std::string temporary = SaveJournal::temporaryName(kMarker, SaveJournal::newToken());
    if (folder.create(temporary, kMarkerHeader + own + "\n", nullptr, proof, why) &&
        !folder.rename(temporary, kMarker))
        folder.unlink(temporary);
    return true;
}

struct Transaction::Entry
{
    Kind kind = Kind::Borehole;
    std::string name;
    std::string target;
    std::string previousFile;
    UnitFileStamp stamp;
    bool write = false;
    std::function<std::string()> bytes;
    std::shared_ptr<const std::string> held;  // the bytes, once lastFileStamp made them
    std::function<void(const std::string&, const UnitFileStamp&)> committed;
    // What stood at target when it was added (looked is false where
    // nothing did): the one look at it that the save's checks share, as on
    // a stick each look is a round trip to the driver.
    bool looked = false;
    struct stat seen = {};
};

Transaction::Transaction(std::string dataFolder, std::unordered_map<std::string, UnitFileStamp>& known)
    : m_dataFolder(std::move(dataFolder)), m_known(known)
{
}

Transaction::~Transaction() = default;

bool Transaction::add(Kind kind, const std::string& name, const std::string& unitFile, const UnitFileStamp& stamp,
                      bool modified, const std::function<std::string()>& bytes,
                      const std::function<void(const std::string&, const UnitFileStamp&)>& committed,
                      std::string& reason)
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
    entry->stamp = stamp;
    entry->bytes = bytes;
    entry->committed = committed;

    // Two objects of one name share one file: only when their units are the
    // same (an older project that holds a name twice) can it hold both. Two
    // names never share one: the file would open for neither of them.
    const auto [at, fresh] = m_targets.emplace(entry->target, m_entries.size());
    if (fresh)
    {
        // Two targets of different spellings are one file where the folder
        // finds a file by more than one name ("b2.bhf" and "B2.bhf" on a
        // USB stick): the file a target finds (one directory entry: a
        // single link) tells here where the folder keeps inode numbers;
        // where it folds case, the folder is asked for all targets at once
        // before the commit (sameFiles).
        if (m_foldsCase[k] < 0)
            m_foldsCase[k] = foldsCase(join(m_dataFolder, folderName(kind))) ? 1 : 0;
        struct stat& info = entry->seen;
        entry->looked = lookAt(entry->target, info);
        const bool exists = entry->looked && S_ISREG(info.st_mode) && info.st_nlink <= 1;
        const Node node{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
        const auto byNode = exists ? m_nodes[k].find(node) : m_nodes[k].end();
        if (byNode != m_nodes[k].end())
        {
            m_targets.erase(at);
            reason = oneFile(kind, m_entries[byNode->second]->name, name, m_entries[byNode->second]->target);
            return false;
        }
        if (exists)
            m_nodes[k].emplace(node, m_entries.size());
    }
    else
    {
        const Entry& other = *m_entries[at->second];
        // Names too long for a file name are cut and end in a hash, which
        // two names may share.
        if (other.name != name)
        {
            reason = std::string("the file names of the ") + objectWord(kind) + "s \"" + other.name + "\" and \"" +
                     name + "\" collide: both would be \"" + entry->target + "\"; rename one of them";
            return false;
        }
        if (other.bytes() != bytes())
        {
            reason = std::string("two ") + objectWord(kind) + "s are named \"" + name +
                     "\"; their units would share the file \"" + entry->target + "\"";
            return false;
        }
        m_entries.push_back(std::move(entry));
        return true;
    }

    const struct stat& info = entry->seen;
    entry->write = modified || unitFile != entry->target || !(entry->looked && S_ISREG(info.st_mode));
    if (entry->write)
    {
        if (entry->looked && !S_ISREG(info.st_mode))
        {
            reason = std::string("the ") + objectWord(kind) + " file \"" + entry->target + "\" cannot be written: " +
                     (S_ISLNK(info.st_mode) ? "a symbolic link stands there"
                                            : S_ISDIR(info.st_mode) ? "a folder stands there" : "it is not a regular file");
            return false;
        }
    }
    m_entries.push_back(std::move(entry));
    return true;
}

UnitFileStamp Transaction::lastFileStamp()
{
    UnitFileStamp stamp;
    if (m_entries.empty())
        return stamp;
    const auto first = m_targets.find(m_entries.back()->target);
    if (first == m_targets.end())
        return stamp;
    Entry& e = *m_entries[first->second];
    if (!e.write)
    {
        stamp = e.stamp;
        stamp.unconfirmed = false;
        return stamp;
    }
    if (!e.held)
    {
        e.held = std::make_shared<const std::string>(e.bytes());
        const std::shared_ptr<const std::string> held = e.held;
        e.bytes = [held] { return *held; };
    }
    stamp.known = true;
    stamp.size = e.held->size();
    stamp.hash = RegularFile::hashBytes(e.held->data(), e.held->size());
    return stamp;
}

void Transaction::removeWhenSaved(Kind kind, const std::string& file, const UnitFileStamp& stamp)
{
    if (file.empty())
        return;
    m_removals.emplace_back(kind, file);
    m_removalStamps.push_back(stamp);
}

bool Transaction::commit(const std::string& projectPath, const std::string& projectBytes,
                         const std::function<bool(const std::string& question)>& confirm, std::string& reason)
{
    const auto folderLetter = [](Kind kind) { return kind == Kind::Borehole ? 'B' : 'C'; };
    // The files this project read or wrote, with what they held then: found
    // by path, and those its objects were last tied to (deleted ones'
    // included) also under another spelling, as the same file. A file at a
    // target that is none of them is another program's: the save asks
    // before it goes.
    using Node = std::pair<unsigned long long, unsigned long long>;
    // The targets as add found them.
    std::unordered_map<std::string, const Entry*> seenAt;
    for (const auto& e : m_entries)
        if (e->looked)
            seenAt.emplace(e->target, e.get());
    // The device and inode of the regular file at path (not through a link).
    const auto nodeOf = [&seenAt](const std::string& path, Node& node) {
        struct stat info;
        const auto seen = seenAt.find(path);
        if (seen != seenAt.end())
            info = seen->second->seen;
        else if (!lookAt(path, info))
            return false;
        if (!S_ISREG(info.st_mode))
            return false;
        node = {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
        return true;
    };
    std::unordered_map<std::string, const UnitFileStamp*> knownByPath;
    std::map<Node, const UnitFileStamp*> knownByFile;
    for (const auto& [file, stamp] : m_known)
        if (stamp.known)
            knownByPath.emplace(file, &stamp);
    const auto know = [&](const std::string& file, const UnitFileStamp& stamp) {
        if (file.empty() || !stamp.known)
            return;
        knownByPath.emplace(file, &stamp);
        Node node;
        if (nodeOf(file, node))
            knownByFile.emplace(node, &stamp);
    };
    for (const auto& e : m_entries)
        know(e->previousFile, e->stamp);
    for (size_t i = 0; i < m_removals.size(); ++i)
        know(m_removals[i].second, m_removalStamps[i]);
    // Where a folder folds case, which of the targets, the files objects
    // were last tied to and those of deleted objects are one file there,
    // as the folder answers (sameFiles): a file known under one spelling
    // is the file of each of its spellings. Two objects whose files are
    // one file there are refused, before anything is written.
    std::unordered_map<std::string, std::string> sameAs;  // a path: the first path of its file
    for (int k = 0; k < 2; ++k)
    {
        if (m_foldsCase[k] != 1)
            continue;
        const Kind kind = k == 0 ? Kind::Borehole : Kind::CrossSection;
        const std::string folder = join(m_dataFolder, folderName(kind));
        std::vector<std::string> names;
        std::vector<const Entry*> owners;  // the object whose target the name is
        std::vector<int> seen;             // what add's look at a target found
        std::unordered_set<std::string> paths;
        const auto ask = [&](const std::string& path, const Entry* owner) {
            if (!path.empty() && isDirectlyInside(path, folder) && paths.insert(path).second)
            {
                names.push_back(SaveJournal::namePart(path));
                owners.push_back(owner);
                seen.push_back(owner ? (owner->looked ? 1 : 0) : -1);
            }
        };
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i]->kind == kind && m_targets.at(m_entries[i]->target) == i)
                ask(m_entries[i]->target, m_entries[i].get());
        for (const auto& e : m_entries)
            if (e->kind == kind)
                ask(e->previousFile, nullptr);
        for (const auto& [removalKind, file] : m_removals)
            if (removalKind == kind)
                ask(file, nullptr);
        std::vector<size_t> first;
        if (!sameFiles(folder, names, seen, first, reason))
            return false;
        for (size_t i = 0; i < names.size(); ++i)
        {
            const Entry* other = owners[first[i]];
            if (first[i] != i && owners[i] && other)
            {
                reason = oneFile(kind, other->name, owners[i]->name, other->target);
                return false;
            }
            sameAs[join(folder, names[i])] = join(folder, names[first[i]]);
        }
    }
    const auto fileOf = [&sameAs](const std::string& path) {
        const auto at = sameAs.find(path);
        return at == sameAs.end() ? std::string() : at->second;
    };
    std::unordered_map<std::string, const UnitFileStamp*> knownByFolded;
    for (const auto& e : m_entries)
        if (e->stamp.known && !fileOf(e->previousFile).empty())
            knownByFolded.emplace(fileOf(e->previousFile), &e->stamp);
    for (size_t i = 0; i < m_removals.size(); ++i)
        if (m_removalStamps[i].known && !fileOf(m_removals[i].second).empty())
            knownByFolded.emplace(fileOf(m_removals[i].second), &m_removalStamps[i]);
    const auto knownAt = [&](const Entry& e) -> const UnitFileStamp* {
        if (e.previousFile == e.target && e.stamp.known)
            return &e.stamp;
        const auto byPath = knownByPath.find(e.target);
        if (byPath != knownByPath.end())
            return byPath->second;
        const std::string file = fileOf(e.target);
        const auto byFolded = file.empty() ? knownByFolded.end() : knownByFolded.find(file);
        if (byFolded != knownByFolded.end() && isRegularNoLink(e.target))
            return byFolded->second;
        Node node;
        if (!nodeOf(e.target, node))
            return nullptr;
        const auto byFile = knownByFile.find(node);
        return byFile == knownByFile.end() ? nullptr : byFile->second;
    };

    // One write per file: objects that share a file (same units) share it.
    std::vector<SaveJournal::Write> writes;
    std::vector<long> writeOf(m_entries.size(), -1);
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const Entry& e = *m_entries[i];
        const size_t first = m_targets.at(e.target);
        if (first != i)
        {
            writeOf[i] = writeOf[first];
            continue;
        }
        if (!e.write)
            continue;
        SaveJournal::Write w;
        w.folder = folderLetter(e.kind);
        w.target = SaveJournal::namePart(e.target);
        w.bytes = e.bytes;
        w.object = std::string("the ") + objectWord(e.kind) + " \"" + e.name + "\"";
        if (const UnitFileStamp* known = knownAt(e))
        {
            w.known = true;
            w.knownSize = known->size;
            w.knownHash = known->hash;
        }
        writeOf[i] = static_cast<long>(writes.size());
        writes.push_back(std::move(w));
    }

    // The files objects of the save leave behind (renamed ones) and those
    // of deleted objects, where no object of the save uses them: compared
    // as files (one set of the targets' inodes), not as spellings of paths.
    std::unordered_set<unsigned long long> used[2];
    std::unordered_set<std::string> usedFolded;
    for (const auto& [target, index] : m_targets)
    {
        const std::string folded = fileOf(target);
        if (!folded.empty())
            usedFolded.insert(folded);
        // A target add found is a regular file where it is written (a link
        // there is refused) and where it is not.
        const Entry& first = *m_entries[index];
        struct stat info;
        if (first.looked && S_ISREG(first.seen.st_mode))
            info = first.seen;
        else if (::stat(SaveJournal::lookupPath(target).c_str(), &info) != 0)
            continue;
        used[first.kind == Kind::Borehole ? 0 : 1].insert(static_cast<unsigned long long>(info.st_ino));
    }
    std::vector<SaveJournal::Remove> removals;
    std::unordered_set<std::string> listed;
    const auto consider = [&](Kind kind, const std::string& file, const UnitFileStamp* stamp) {
        struct stat gone;
        if (m_targets.count(file) || !isDirectlyInside(file, join(m_dataFolder, folderName(kind))) ||
            !lookAt(file, gone) || !S_ISREG(gone.st_mode) ||
            used[kind == Kind::Borehole ? 0 : 1].count(static_cast<unsigned long long>(gone.st_ino)) ||
            (!fileOf(file).empty() && usedFolded.count(fileOf(file))) ||
            !listed.insert(file).second)
            return;
        SaveJournal::Remove r;
        r.folder = folderLetter(kind);
        r.name = SaveJournal::namePart(file);
        if (stamp && stamp->known)
        {
            r.known = true;
            r.knownSize = stamp->size;
            r.knownHash = stamp->hash;
        }
        removals.push_back(std::move(r));
    };
    for (size_t i = 0; i < m_removals.size(); ++i)
        consider(m_removals[i].first, m_removals[i].second, &m_removalStamps[i]);
    for (const auto& e : m_entries)
        if (!e->previousFile.empty() && e->previousFile != e->target)
            consider(e->kind, e->previousFile, &e->stamp);

    const auto confirmChanged = [&confirm](const std::vector<std::string>& changed,
                                           const std::vector<std::string>& unknown) {
        std::string question;
        if (!changed.empty())
            question += "These files of the project were changed on disk by another program since they were "
                        "opened or last saved here:" + listOfFiles(changed) + "\n";
        if (!unknown.empty())
            question += "These files stand where the project's boreholes and cross sections go, but this project "
                        "never read or wrote them; another program may have put them there:" + listOfFiles(unknown) +
                        "\n";
        return confirm(question + "Overwrite them with this project's boreholes and cross sections?");
    };
    if (!SaveJournal::save(projectPath, projectBytes, writes, removals,
                           confirm ? SaveJournal::ConfirmChanged(confirmChanged) : SaveJournal::ConfirmChanged(),
                           reason))
        return false;
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        Entry& e = *m_entries[i];
        UnitFileStamp stamp = e.stamp;
        if (writeOf[i] >= 0)
        {
            const SaveJournal::FileProof& p = writes[static_cast<size_t>(writeOf[i])].written;
            stamp.known = p.present;
            stamp.size = p.size;
            stamp.hash = p.hash;
        }
        // Kept by this save: confirmed.
        stamp.unconfirmed = false;
        m_known[e.target] = stamp;
        if (e.committed)
            e.committed(e.target, stamp);
    }
    return true;
}
} // namespace CompanionFiles
