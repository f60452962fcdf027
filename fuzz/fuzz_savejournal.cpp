// Save journal (".<project>.orvw.journal"): the input read as the journal a
// killed save left, as opening the project reads it (SaveJournal::parse). A
// journal that is taken names only plain files of its folders' kinds; it is
// written and read again and must give the same plan and proofs, and no
// file it names is larger than a save writes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "projectfile/CompanionFiles.h"
#include "projectfile/SaveJournal.h"

namespace
{
bool plain(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool sameProof(const SaveJournal::FileProof& a, const SaveJournal::FileProof& b)
{
    return a.present == b.present && (!a.present || (a.size == b.size && a.hash == b.hash && a.inode == b.inode));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SaveJournal::Journal first;
    std::string reason;
    if (!SaveJournal::parse(std::string(reinterpret_cast<const char*>(data), size), first, reason))
        return 0;
    bool ok = plain(first.projectTarget);
    for (const SaveJournal::Move& m : first.moves)
        ok = ok && plain(m.target);
    for (const SaveJournal::Removal& r : first.removals)
        ok = ok && plain(r.name);
    if (!ok)
    {
        std::fprintf(stderr, "a journal naming a path outside its folders was taken\n");
        std::abort();
    }
    // No file it names is larger than a save writes: a recovery reads them.
    const auto within = [](const SaveJournal::FileProof& p, std::uint64_t limit) {
        return !p.present || p.size <= limit;
    };
    bool bounded = within(first.project, SaveJournal::kProjectFileLimit);
    for (const SaveJournal::Move& m : first.moves)
        bounded = bounded && within(m.old, CompanionFiles::kFileLimit) && within(m.fresh, CompanionFiles::kFileLimit) &&
                  within(m.backup, CompanionFiles::kFileLimit);
    for (const SaveJournal::Removal& r : first.removals)
        bounded = bounded && within(r.file, CompanionFiles::kFileLimit);
    if (!bounded)
    {
        std::fprintf(stderr, "a journal naming a file larger than a save writes was taken\n");
        std::abort();
    }
    SaveJournal::Journal second;
    if (!SaveJournal::parse(SaveJournal::format(first), second, reason))
    {
        std::fprintf(stderr, "a written journal is refused: %s\n", reason.c_str());
        std::abort();
    }
    bool same = first.staged == second.staged && first.token == second.token && first.host == second.host &&
                first.pid == second.pid && first.started == second.started &&
                first.projectTarget == second.projectTarget &&
                (!first.staged || sameProof(first.project, second.project)) &&
                first.moves.size() == second.moves.size() && first.removals.size() == second.removals.size();
    for (std::size_t k = 0; same && k < first.moves.size(); ++k)
        same = first.moves[k].folder == second.moves[k].folder && first.moves[k].target == second.moves[k].target &&
               sameProof(first.moves[k].old, second.moves[k].old) &&
               (!first.staged || sameProof(first.moves[k].fresh, second.moves[k].fresh));
    for (std::size_t k = 0; same && k < first.removals.size(); ++k)
        same = first.removals[k].folder == second.removals[k].folder && first.removals[k].name == second.removals[k].name &&
               sameProof(first.removals[k].file, second.removals[k].file);
    if (!same)
    {
        std::fprintf(stderr, "a written journal reads back otherwise\n");
        std::abort();
    }
    return 0;
}
