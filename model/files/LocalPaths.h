#pragma once
// Paths of the local machine as bytes (the program's UTF-8), without wx's
// file-name and environment conversions: outside a GUI application wx
// converts file names through the C library's locale, and environment
// values and the executable's path always, so under the "C" locale a path
// with an accent turns into another path or none.
#include <string>

namespace LocalPaths
{
// Whether anything stands at the path (a file, a folder, a link, even one
// that leads nowhere).
bool anythingAt(const std::string& path);
// Whether the path names a folder (links followed).
bool isFolder(const std::string& path);
// Whether the path names a regular file this process may run.
bool isExecutable(const std::string& path);
// Whether this process may add entries to the folder at path.
bool isWritableFolder(const std::string& path);
// Makes the folder and every missing folder above it with the mode (less
// the umask); true when the folder exists afterwards.
bool makeFolders(const std::string& path, unsigned mode);

// The running program's file (/proc/self/exe); empty when unknown.
std::string executablePath();
// $HOME, else the user's home folder in the password database.
std::string homeFolder();
// The environment variable's value; empty when it is not set.
std::string environmentText(const char* name);
} // namespace LocalPaths
