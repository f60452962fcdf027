#pragma once
// What the tests of the lock and of journals of the format before make
// and look at: a file as it stands by its name (links not followed:
// content, mode, inode), a whole folder of them, journals, lock files held
// as another program holds them, and the processes they name.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../model/TSurfFixtures.h"
#include "projectfile/SaveJournal.h"

namespace save_files
{
struct FileState
{
    bool present = false;
    std::string bytes;  // of a regular file
    unsigned mode = 0;
    unsigned long long inode = 0;
    bool operator==(const FileState& o) const
    {
        return present == o.present && bytes == o.bytes && mode == o.mode && inode == o.inode;
    }
};

inline std::ostream& operator<<(std::ostream& out, const FileState& s)
{
    return out << (s.present ? "" : "absent ") << "mode " << std::oct << s.mode << std::dec << " inode " << s.inode
               << " \"" << s.bytes << "\"";
}

inline FileState stateOf(const std::string& path)
{
    FileState s;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return s;
    s.present = true;
    s.mode = info.st_mode;
    s.inode = info.st_ino;
    if (S_ISREG(info.st_mode))
        s.bytes = tsurf_fixtures::readAll(path);
    return s;
}

// Every entry under dir, by its path.
inline std::map<std::string, FileState> statesUnder(const std::string& dir)
{
    std::map<std::string, FileState> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        out[e.path().string()] = stateOf(e.path().string());
    return out;
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string hex16(std::uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The pid of a process that has ended.
inline long long deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
// A journal of a save killed while it wrote its plan: an open settles it
// by removing it, with the project's lock taken.
inline void leaveJournal(const std::string& dir)
{
    writeText(dir + "/.site.orvw.journal",
              "orvex save journal 2\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\nproject site.orvw\n");
}

// A journal of the format before by process pid, whose new project file
// holds projectBytes, with the given move and remove lines.
inline std::string oldJournal(long long pid, const std::string& projectBytes, const std::string& lines)
{
    const std::string p = std::to_string(pid);
    return "orvex save journal 1\npid " + p + "\nproject " + std::to_string(projectBytes.size()) + " " +
           hex16(SaveJournal::hashOf(projectBytes)) + " .site.orvw.tmp" + p + "_0 site.orvw .site.orvw.bak" + p +
           "_0\n" + lines + "end\n";
}

// The text a save puts in its lock file.
inline std::string lockText(const std::string& host, long long pid, long long started)
{
    return "orvex save lock\nhost " + host + "\npid " + std::to_string(pid) + "\nstarted " + std::to_string(started) +
           "\n";
}

// A file at path holding text, which this process holds a lock on, as
// another program (or a saver) would, until it goes.
struct HeldFile
{
    int fd = -1;
    HeldFile(const std::string& path, const std::string& text)
    {
        writeText(path, text);
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock;
        std::memset(&lock, 0, sizeof lock);
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0) << std::strerror(errno);
    }
    ~HeldFile() { ::close(fd); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
};
} // namespace save_files
