#pragma once

#include <string>
#include <vector>

// Object names become parts of file names: a borehole's ".bhf" file, a cross
// section's ".csf" file, the files an export writes, a project's data folder.
// Every one of them goes through safeFileName, so one name always gives one
// file name and two names never give the same one. The name stored and shown
// stays as it is.
//
// The safe form is the name itself wherever that is safe on every disk a
// project may go to, USB sticks (FAT, exFAT) included. Written as "%XX" (two
// upper-case hex digits of the byte) are: the path separators "/" and "\",
// control bytes (below 0x20 and 0x7F), the characters FAT and exFAT refuse
// in file names (" * : < > ? |), and a "%" that is followed by two hex
// digits (so "a%2Fb" and "a/b", "a%3Ab" and "a:b" stay apart while "Profile
// 50%" keeps its plain name). "." and ".." become "%2E" and "%2E%2E".
// nameOfSafeFileName undoes the form.
//
// A particular file system may still refuse a safe form: fusefat takes no
// name outside ASCII, and a file system may hold shorter names. Whoever
// makes a file tells that apart from other failures (FileNameRefusal.h).
//
// A file name may hold at most 255 bytes. A safe form longer than
// kMaxSafeNameBytes (which leaves room for an extension) is cut at a
// character boundary and ends in "%7E" and 16 hex digits of a hash of the
// whole name; "%7E" never stands in an uncut form, so a cut form cannot
// equal the form of a short name.
constexpr std::size_t kMaxSafeNameBytes = 223;

std::string safeFileName(const std::string& name);

// The name a safe form (not a cut one) stands for: every "%XX" of two hex
// digits is the byte XX, everything else stands for itself.
std::string nameOfSafeFileName(const std::string& safe);

// The forms under which earlier versions of the program stored an object's
// file, oldest last, without the current form and without forms that are
// the current form of another name (which would find that object's file):
// the form before the characters sticks refuse were escaped, the form that
// escaped every "%", the form that escaped no "%", and the plain name where
// it is a single path component.
std::vector<std::string> earlierSafeFileNames(const std::string& name);

// The name's file name under each naming the program has used, newest
// first, by layout: [0] today's (safeFileName), [1] today's without the
// escapes of the characters sticks refuse (" * : < > ? |), [2] the form
// that escaped only separators and control bytes, [3] the form that escaped
// every "%" too, [4] the plain name ("" where it is no single path
// component). Two layouts may give one form (most names have one file name
// under all of them). A folder is written under one layout, so a form names
// the object only where that folder holds its layout: "a%25bc" is today's
// form of "a%bc" and the form [2] of "a%25bc"; "a%3Ab" is today's form of
// "a:b" and the form [2] of "a%3Ab".
constexpr int kFileNameLayouts = 5;
std::vector<std::string> fileNameForms(const std::string& name);

// Whether 'path' names an entry directly inside 'folder' (compared after
// removing "." and ".." steps; nothing on disk is touched).
bool isDirectlyInside(const std::string& path, const std::string& folder);
