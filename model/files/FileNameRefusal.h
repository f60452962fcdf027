#pragma once
// Telling a file name a folder's file system does not take from other
// failures to make a file there. File names made from object names
// (safeFileName) hold none of the characters FAT and exFAT refuse, but a
// particular file system may still refuse one: fusefat takes no name
// outside ASCII ("Süd.bhf": EPERM), and a file system may hold shorter
// names than the local disk (ENAMETOOLONG). The errors say little by
// themselves (exfat-fuse answers a name it refuses with ENOENT, fusefat
// with EPERM, the kernel's FAT with EINVAL), so a plain name is tried in the
// same folder: where that is taken, the name was what the folder refused.
#include <string>

namespace FileNameRefusal
{
// Whether the error of a failed create may say that the name was refused:
// EPERM, EINVAL, ENOENT, EILSEQ or ENAMETOOLONG.
bool mayBeTheName(int error);

// Whether a create that failed with error in the folder (an open
// descriptor, or a path) failed for its name alone: the error may say so,
// and an empty file made under probeName (a short name of ASCII letters,
// digits, "." and "-") at once in the same folder is taken. The probe is
// removed again at once.
bool refused(int folderFd, int error, const std::string& probeName);
bool refusedIn(const std::string& folder, int error, const std::string& probeName);

// The reason, for the user: the file system of the folder does not take
// the name, with what it answered.
std::string reason(const std::string& folder, const std::string& fileName, int error);
} // namespace FileNameRefusal
