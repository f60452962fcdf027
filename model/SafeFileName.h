#pragma once

#include <string>

// Object names become parts of file names (a borehole's ".bhf" file, a
// project's data folder). The safe form keeps a name as it is unless it
// could leave its folder or name no file: path separators ("/" and "\"), NUL
// and other control characters become "%XX" escapes (two hex digits of the
// byte), and "." and ".." become "%2E" and "%2E%2E". The name stored and
// shown stays as it is.
std::string safeFileName(const std::string& name);

// Whether 'path' names an entry directly inside 'folder' (compared after
// removing "." and ".." steps; nothing on disk is touched).
bool isDirectlyInside(const std::string& path, const std::string& folder);
