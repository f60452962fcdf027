#pragma once
// A folder of this test process's own in the system's temporary folder, made
// on first use and removed with everything in it when the process ends. Two
// runs of one test at the same time (a repeated run, a second build tree)
// never share a file, and a run leaves nothing behind.
//
// A child process that must not remove the folder ends with _exit (as the
// forked children of ChildProcess.h do).

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_scratch
{
// The folder, ending in '/'.
inline const std::string& dir()
{
    struct Folder
    {
        std::string path;
        Folder()
        {
            std::string templ = (std::filesystem::temp_directory_path() / "orvex_test_XXXXXX").string();
            if (!::mkdtemp(templ.data()))
                throw std::runtime_error("cannot make a scratch folder in " + templ);
            path = templ + "/";
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// The path of `name` in the folder (the file is not made).
inline std::string path(const std::string& name) { return dir() + name; }
} // namespace test_scratch
