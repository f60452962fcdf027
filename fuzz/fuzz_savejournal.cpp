// Save journal (".<project>.orvw.journal"): the input read as the journal a
// killed save left, as opening the project reads it (SaveJournal::parse). A
// journal that is taken names only plain files of this program's form; it
// is written and read again and must give the same moves and removals.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "projectfile/SaveJournal.h"

namespace
{
bool plain(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool sameMove(const SaveJournal::Move& a, const SaveJournal::Move& b)
{
    return a.folder == b.folder && a.temporary == b.temporary && a.target == b.target && a.backup == b.backup;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SaveJournal::Journal first;
    std::string reason;
    if (!SaveJournal::parse(std::string(reinterpret_cast<const char*>(data), size), first, reason))
        return 0;
    bool ok = plain(first.project.temporary) && plain(first.project.target) && plain(first.project.backup);
    for (const SaveJournal::Move& m : first.companions)
        ok = ok && plain(m.temporary) && plain(m.target) && plain(m.backup);
    for (const SaveJournal::Removal& r : first.removals)
        ok = ok && plain(r.name);
    if (!ok)
    {
        std::fprintf(stderr, "a journal naming a path outside its folders was taken\n");
        std::abort();
    }
    SaveJournal::Journal second;
    if (!SaveJournal::parse(SaveJournal::format(first), second, reason))
    {
        std::fprintf(stderr, "a written journal is refused: %s\n", reason.c_str());
        std::abort();
    }
    bool same = first.pid == second.pid && first.projectSize == second.projectSize &&
                first.projectHash == second.projectHash && sameMove(first.project, second.project) &&
                first.companions.size() == second.companions.size() && first.removals.size() == second.removals.size();
    for (std::size_t k = 0; same && k < first.companions.size(); ++k)
        same = sameMove(first.companions[k], second.companions[k]);
    for (std::size_t k = 0; same && k < first.removals.size(); ++k)
        same = first.removals[k].folder == second.removals[k].folder && first.removals[k].name == second.removals[k].name;
    if (!same)
    {
        std::fprintf(stderr, "a written journal reads back otherwise\n");
        std::abort();
    }
    return 0;
}
