#pragma once
// How an open reads one saved state of a project, whole, into a snapshot
// (ProjectSnapshot.h) before anything is built from it.
//
// A save cut short is completed or undone first (SaveJournal::recover; the
// user hears what was done, or why nothing was). The project file and every
// companion file it lists are then read into memory, and read again while a
// save of another window or user ran meanwhile (the snapshot tells), or
// while a companion file holds other bytes than the project file records of
// it, unless two reads in a row found the same other bytes (the file holds
// them: another program changed it). When saves keep coming for a few
// seconds, the read waits for the project's lock as a save does and reads
// with it held; when even that cannot be, what stands is read, and the user
// is told that it may mix two saves.
#include <string>

namespace ProjectSnapshot
{
class Snapshot;
}

namespace WholeSave
{
struct Outcome
{
    enum class Result
    {
        Read,        // the snapshot holds a project
        Missing,     // no file at the path
        NotProject,  // a document whose root is no "project"
        Unreadable   // no readable project document: reason says why
    };
    Result result = Result::Missing;
    // The snapshot is one save, whole. When false it is what stood while
    // saves kept coming, and may mix two of them.
    bool whole = false;
    std::string reason;
    // Something to tell the user (told): what settling an interrupted save
    // did, or that what was read may mix two saves; warns when the user has
    // something to check.
    bool told = false;
    std::string notice;
    bool warns = false;
};

// Reads the project file at path, and the files it lists, into snapshot.
Outcome read(const std::string& path, ProjectSnapshot::Snapshot& snapshot);
} // namespace WholeSave
