#pragma once

#include <cstddef>
#include <string>

// Names of objects (surfaces, layers, grids, boreholes, cross sections) as
// they enter the program, from a file or from the user. A name is stored in
// the project file as an XML attribute and becomes part of file names, so it
// must come back from the project file exactly as it was written: XML cannot
// hold control characters, and the project reader refuses over-long values.
// Names are therefore bounded where they enter.
constexpr std::size_t kMaxObjectNameBytes = 4096;

// The name with every control byte (below 0x20, and 0x7F) replaced by a
// blank, cut to at most kMaxObjectNameBytes at a character boundary.
std::string boundedObjectName(const std::string& name);

// The name cut to at most kMaxObjectNameBytes at a character boundary,
// nothing else changed (names read back from a project file, where a
// character the file holds as a reference stays as it is).
std::string cutObjectName(const std::string& name);

// A name read from a source file: decodeFileText, then cut (control
// characters stay: the project file keeps such names of surfaces by reading
// the source file again).
std::string decodeObjectName(const char* text, std::size_t length);
inline std::string decodeObjectName(const std::string& text)
{
    return decodeObjectName(text.data(), text.size());
}

// Whether a project file keeps the name as it is (boundedObjectName would
// leave it unchanged).
bool isStorableObjectName(const std::string& name);
