#pragma once
// Processes that save one project over and over while another opens it.
// Every save writes each object with one tag, in the project file (a
// borehole's depth, a section's font size) and in its companion file (the
// first point of its first unit); the tag differs from save to save and
// from saver to saver. An open shows one save whole when it holds every
// object and all carry one tag.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/string.h>

#include "FileProject.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/WxUtf8.h"

namespace open_race
{
// fusefat (FAT sticks) leaves a fragment of a long name behind when the
// name goes while its entries straddle two clusters of its folder; the
// folder cannot be removed then, and every later save there stops
// settling the one before. With 2 KB clusters the 16th file of a fresh
// folder does so when the names take four entries, as a save's scratch
// files in its own folders do: the project keeps each kind below that.
constexpr int kBoreholes = 12;
constexpr int kSections = 6;

inline std::string objectName(char kind, int k)
{
    char name[16];
    std::snprintf(name, sizeof name, "%c%02d", kind, k);
    return name;
}

// A project of kBoreholes boreholes and kSections sections, all with tag.
inline void build(CProject& p)
{
    for (int k = 0; k < kBoreholes; ++k)
    {
        auto* b = new CBorehole();
        b->name = objectName('B', k);
        CBHUnit unit;
        unit.topPoint = glm::vec3(0.0f, 10.0f, float(k));
        for (int q = 0; q < 6; ++q)
            unit.quad[q] = glm::vec3(float(q), 10.0f - float(q), float(k));
        unit.points = {glm::vec3(0.0f, 10.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
        b->addUnit(unit);
        p.objects.addBorehole(b);
    }
    for (int k = 0; k < kSections; ++k)
    {
        auto* s = new CCrossSection();
        s->name = objectName('S', k);
        CCSUnit unit;
        for (int q = 0; q < 3; ++q)
        {
            unit.sectionPoints.push_back(glm::vec3(float(q), 1.0f, float(k)));
            unit.linePoints.push_back(glm::vec3(float(q), 2.0f, float(k)));
        }
        s->units.push_back(std::move(unit));
        p.objects.addCrossSection(s);
    }
}

// Gives every object the tag, in what the project file and what its
// companion file keep, and marks it changed.
inline void setTag(CProject& p, int tag)
{
    for (CBorehole* b : p.objects.boreholes)
    {
        b->depth = tag;
        b->getUnit(0)->topPoint.x = float(tag);
        b->modified = true;
    }
    for (CCrossSection* s : p.objects.crossSections)
    {
        s->fontSize = tag;
        s->units[0].sectionPoints[0].x = float(tag);
        s->modified = true;
    }
}

// "" when the project is one save whole, else what is wrong. With
// allowWarned, an object opened from a companion file that holds other
// bytes than the project file records (and said so) may carry another tag
// in what that file keeps: the open showed it as the file stood and warned.
inline std::string mixOf(const CProject& p, bool allowWarned = false)
{
    if (int(p.objects.boreholes.size()) != kBoreholes || int(p.objects.crossSections.size()) != kSections)
        return std::to_string(p.objects.boreholes.size()) + " boreholes and " +
               std::to_string(p.objects.crossSections.size()) + " sections";
    std::vector<long long> tags;
    for (const CBorehole* b : p.objects.boreholes)
    {
        const CBHUnit* u = b->getUnit(0);
        tags.push_back((long long)b->depth);
        if (!(allowWarned && b->unitStamp.unconfirmed))
            tags.push_back(u ? (long long)u->topPoint.x : -1);
    }
    for (const CCrossSection* s : p.objects.crossSections)
    {
        tags.push_back(s->fontSize);
        if (!(allowWarned && s->unitStamp.unconfirmed))
            tags.push_back(s->units.empty() || s->units[0].sectionPoints.empty()
                           ? -1
                           : (long long)s->units[0].sectionPoints[0].x);
    }
    const auto [lo, hi] = std::minmax_element(tags.begin(), tags.end());
    if (*lo != *hi)
        return "tags from " + std::to_string(*lo) + " to " + std::to_string(*hi);
    return std::string();
}

// The first save, before any loop runs.
inline bool saveFirst(const std::string& path)
{
    FileProject p;
    build(p);
    setTag(p, 1);
    return p.save(toWx(path));
}

// What the saving loops tell the opener, in memory they share with it:
// how many saves ended and failed, and why the first one failed; and how
// many were refused because the other saver held the lock for all the time
// a save waits for it (which changes nothing on disk).
struct Tally
{
    std::atomic<long> ended{0}, failed{0}, refusedBusy{0};
    char firstFailure[512] = {};
};
static_assert(std::atomic<long>::is_always_lock_free, "the tally is shared between processes");

// A Tally in memory shared with the child processes forked while it lives.
class SharedTally
{
public:
    SharedTally()
    {
        void* at = ::mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (at != MAP_FAILED)
            m_tally = new (at) Tally();
    }
    ~SharedTally()
    {
        if (m_tally)
            ::munmap(m_tally, sizeof(Tally));
    }
    SharedTally(const SharedTally&) = delete;
    SharedTally& operator=(const SharedTally&) = delete;
    // Null when the memory could not be had.
    Tally* get() const { return m_tally; }

private:
    Tally* m_tally = nullptr;
};

// A child process that saves the project over and over (saver 0 or 1)
// until it is stopped (SIGTERM) or, at the latest, after maxSeconds,
// counting its saves in tally (when given) and pausing pauseMs after each.
// Each save overwrites the other saver's without asking.
inline pid_t startSavingLoop(const std::string& path, int saver, int maxSeconds, Tally* tally = nullptr,
                             int pauseMs = 0)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    FileProject p;
    p.links.confirm = [](const wxString&) { return true; };
    build(p);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
    for (int generation = 1; std::chrono::steady_clock::now() < end; ++generation)
    {
        setTag(p, 10 + 2 * generation + saver);
        wxString why;
        const bool saved = p.save(toWx(path), &why);
        if (tally)
        {
            // A save refused for the lock wrote nothing: no save ended.
            if (!saved && toUtf8(why).rfind("it is being saved right now by ", 0) == 0)
                ++tally->refusedBusy;
            else
            {
                if (!saved && tally->failed++ == 0)
                    std::snprintf(tally->firstFailure, sizeof tally->firstFailure, "%s", toUtf8(why).c_str());
                ++tally->ended;
            }
        }
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    ::_exit(0);
}

inline void stop(std::vector<pid_t>& children)
{
    for (const pid_t c : children)
        ::kill(c, SIGTERM);
    for (const pid_t c : children)
        ::waitpid(c, nullptr, 0);
    children.clear();
}

struct Count
{
    int opens = 0;
    int mixed = 0;
    int failed = 0;  // opens that answered false
    int warned = 0;  // opens shown as the files stood, with a warning that they may mix saves
    // Opens that mix saves only in objects whose companion files held other
    // bytes than the project file records, each named in a warning: what a
    // file system that hands out wrong bytes for a name leaves an open.
    int mixedWarned = 0;
    std::string firstMix, firstWarnedMix;
    // Opens during which a save of the loops ended, and the loops' saves:
    // those that ended, those of them refused while the other held the
    // lock, and those that failed otherwise (the first one's reason).
    int interleaved = 0;
    long saves = 0, refusedBusy = 0, failedSaves = 0;
    std::string firstFailedSave;
    double seconds = 0;
};

// Opens the project over and over while two saving loops run (pausing
// pauseMs after each save), for the given time or, with interleavedOpens,
// until a save ended during that many opens (the time is then no more
// than a bound).
inline Count race(const std::string& path, double seconds, int interleavedOpens = 0, int pauseMs = 0)
{
    Count count;
    SharedTally shared;
    Tally* tally = shared.get();
    std::vector<pid_t> savers;
    for (int saver = 0; saver < 2; ++saver)
        savers.push_back(startSavingLoop(path, saver, int(seconds) + 30, tally, pauseMs));
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end &&
           !(interleavedOpens > 0 && count.interleaved >= interleavedOpens))
    {
        FileProject opened;
        ++count.opens;
        const long endedBefore = tally ? tally->ended.load() : 0;
        const bool loaded = opened.load(toWx(path));
        if (tally && tally->ended.load() > endedBefore)
            ++count.interleaved;
        if (!loaded)
        {
            ++count.failed;
            continue;
        }
        if (opened.noticeIsWarning && !opened.recoveryNotice.empty())
            ++count.warned;
        const std::string mix = mixOf(opened, true);
        if (!mix.empty() && count.mixed++ == 0)
            count.firstMix = mix;
        const std::string warnedMix = mix.empty() ? mixOf(opened) : std::string();
        if (!warnedMix.empty() && count.mixedWarned++ == 0)
            count.firstWarnedMix = warnedMix;
    }
    stop(savers);
    count.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (tally)
    {
        count.saves = tally->ended.load();
        count.failedSaves = tally->failed.load();
        count.refusedBusy = tally->refusedBusy.load();
        count.firstFailedSave = tally->firstFailure;
    }
    return count;
}
} // namespace open_race
