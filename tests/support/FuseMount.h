#pragma once
// A real exFAT or FAT file system for a test, mounted through FUSE in the
// test's scratch folder: the file systems geologists carry projects on (USB
// sticks) answer link() with EPERM, renameat2 flags with EINVAL and match
// names without regard to case, and only the real thing shows what else they
// do. The kernel here has no vfat or exfat module, so the image is mounted by
// the FUSE programs (exfat-fuse on a loop device, fusefat on the image file).
//
// FuseMount::make returns no mount and says why when the machine cannot make
// one (not root, no /dev/fuse, no loop device, a program missing): the test
// then skips with that reason. The mount is undone and the image removed when
// the object goes.
//
// Every outside program is started with an argument vector, never a shell.

#include "ScratchDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_fuse
{
enum class Kind
{
    ExFat,
    Fat
};

inline const char* kindName(Kind kind) { return kind == Kind::ExFat ? "exFAT" : "FAT"; }

// Runs argv[0] (looked up in PATH) with the arguments; returns its exit code
// (-1 when it could not start) and, when `out` is given, what it printed.
inline int runProgram(const std::vector<std::string>& args, std::string* out = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const std::string outPath = test_scratch::path("fuse_program_output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (out)
    {
        std::ifstream in(outPath);
        std::stringstream text;
        text << in.rdbuf();
        *out = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool programExists(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin:/usr/sbin:/sbin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
    for (const char* sbin : {"/usr/sbin/", "/sbin/"})
        if (::access((std::string(sbin) + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Whether `dir` is a mount point of this process's view (/proc/self/mountinfo).
inline bool isMountPoint(const std::string& dir)
{
    std::string want = dir;
    while (want.size() > 1 && want.back() == '/')
        want.pop_back();
    std::ifstream info("/proc/self/mountinfo");
    std::string line;
    while (std::getline(info, line))
    {
        std::istringstream fields(line);
        std::string id, parent, devno, root, point;
        fields >> id >> parent >> devno >> root >> point;
        if (point == want)
            return true;
    }
    return false;
}

// Waits (up to 10 s) until no process holds the file at path open; false
// when one still does.
inline bool waitUntilClosed(const std::string& file)
{
    std::error_code canonicalError;
    const std::filesystem::path path = std::filesystem::weakly_canonical(file, canonicalError);
    const auto held = [&path] {
        std::error_code ec;
        for (const auto& process : std::filesystem::directory_iterator("/proc", ec))
        {
            std::error_code fdError;
            for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", fdError))
            {
                std::error_code linkError;
                if (std::filesystem::read_symlink(fd.path(), linkError) == path)
                    return true;
            }
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (held())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class FuseMount
{
  public:
    // Mounts a fresh file system of `kind` of `megabytes` in a new folder of
    // the scratch folder; returns null and sets `whyNot` when it cannot.
    static std::unique_ptr<FuseMount> make(Kind kind, std::string& whyNot, int megabytes = 64)
    {
        if (::geteuid() != 0)
        {
            whyNot = std::string("mounting ") + kindName(kind) + " needs root (loop devices and FUSE mounts)";
            return nullptr;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
        {
            whyNot = "no /dev/fuse on this machine";
            return nullptr;
        }
        const std::vector<std::string> needed = kind == Kind::ExFat
                                                    ? std::vector<std::string>{"mkfs.exfat", "mount.exfat-fuse", "losetup", "fusermount3"}
                                                    : std::vector<std::string>{"mkfs.vfat", "fusefat", "fusermount3"};
        for (const std::string& program : needed)
            if (!programExists(program))
            {
                whyNot = program + " is not installed (scripts/install-deps.sh installs it)";
                return nullptr;
            }

        static int counter = 0;
        std::unique_ptr<FuseMount> m(new FuseMount);
        m->kind_ = kind;
        const std::string stem = std::string(kind == Kind::ExFat ? "exfat" : "fat") + std::to_string(++counter);
        m->image_ = test_scratch::path(stem + ".img");
        m->dir_ = test_scratch::path(stem + "_mnt/");
        std::error_code ec;
        std::filesystem::create_directories(m->dir_, ec);
        {
            std::ofstream(m->image_).close();
        }
        std::filesystem::resize_file(m->image_, std::uintmax_t(megabytes) * 1024 * 1024, ec);
        if (ec)
        {
            whyNot = "cannot make the image file: " + ec.message();
            return nullptr;
        }

        std::string out;
        if (kind == Kind::ExFat)
        {
            if (runProgram({"mkfs.exfat", m->image_}, &out) != 0)
            {
                whyNot = "mkfs.exfat failed: " + out;
                return nullptr;
            }
            // exfat-fuse refuses a plain image file when run as root: it needs a block device.
            if (runProgram({"losetup", "-f", "--show", m->image_}, &out) != 0)
            {
                whyNot = "no loop device: " + out;
                return nullptr;
            }
            m->loop_ = out.substr(0, out.find_first_of("\r\n"));
            if (runProgram({"mount.exfat-fuse", m->loop_, m->dir_}, &out) != 0)
            {
                whyNot = "mount.exfat-fuse failed: " + out;
                return nullptr;
            }
        }
        else
        {
            if (runProgram({"mkfs.vfat", m->image_}, &out) != 0)
            {
                whyNot = "mkfs.vfat failed: " + out;
                return nullptr;
            }
            if (runProgram({"fusefat", "-o", "rw+", m->image_, m->dir_}, &out) != 0)
            {
                whyNot = "fusefat failed: " + out;
                return nullptr;
            }
        }
        // The FUSE programs go to the background before the mount may show.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!isMountPoint(m->dir_))
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                whyNot = std::string("the ") + kindName(kind) + " mount did not appear";
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m->mounted_ = true;
        return m;
    }

    ~FuseMount()
    {
        unmount();
        if (!loop_.empty())
            runProgram({"losetup", "-d", loop_});
        std::error_code ec;
        std::filesystem::remove(image_, ec);
        std::filesystem::remove(dir_, ec);
    }

    // What fsck.fat -n (which changes nothing) finds on the image of a FAT
    // file system, looked at once it is unmounted: checked false when it
    // could not look (report says why); damaged, with the start of its
    // report, when it finds the image damaged. fusefat damages its own
    // image now and then (long names renamed over and removed leave
    // fragments and ghost names), without this program. An exFAT image is
    // not looked at.
    struct ImageCheck
    {
        bool checked = false;
        bool damaged = false;
        std::string report;
    };
    ImageCheck unmountAndCheck()
    {
        ImageCheck check;
        if (kind_ != Kind::Fat)
            return check;
        if (!unmount())
        {
            check.report = "the FAT file system could not be unmounted to look at its image";
            return check;
        }
        if (!programExists("fsck.fat"))
        {
            check.report = "fsck.fat is not installed (dosfstools)";
            return check;
        }
        // fusefat may still be writing the image as it ends.
        if (!waitUntilClosed(image_))
        {
            check.report = "the FAT driver still holds the image 10 s after the unmount";
            return check;
        }
        std::string out;
        const int rc = runProgram({"fsck.fat", "-n", image_}, &out);
        check.checked = rc == 0 || rc == 1;
        check.damaged = rc == 1;
        // The report can run to thousands of lines: its start tells enough.
        std::istringstream lines(out);
        std::string line;
        for (int n = 0; std::getline(lines, line); ++n)
            if (n < 24)
                check.report += line + "\n";
            else if (n == 24)
                check.report += "...\n";
        if (!check.checked)
            check.report = "fsck.fat -n could not look at the image (exit code " + std::to_string(rc) + "): " + check.report;
        return check;
    }

    // The mounted folder, ending in '/'.
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + name; }

    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

  private:
    FuseMount() = default;
    // Unmounts (lazily where a file a failed test left open keeps it busy);
    // true when the file system is no longer mounted.
    bool unmount()
    {
        if (!mounted_)
            return true;
        mounted_ = false;
        if (runProgram({"fusermount3", "-u", dir_}) == 0)
            return true;
        runProgram({"fusermount3", "-uz", dir_});
        return false;
    }
    Kind kind_ = Kind::ExFat;
    std::string image_;
    std::string dir_;
    std::string loop_;
    bool mounted_ = false;
};
} // namespace test_fuse
