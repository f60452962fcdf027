#pragma once

#include <string>

class CCrossSection;
class CProject;

// The cross-section file (".csf"): the units of one section, the expensive
// part that opening a project does not recompute. Text, lines ending in CR
// LF; per unit its index, then its source name (layer name in file, else
// grid name in file), its plane name, the counts of section and scene
// points and the points with two decimals; "EOF" closes the file.
//
// Section names become file names only through safeFileName
// (model/SafeFileName.h); the project file's side (projectfile/
// CompanionFiles.h) places the files in the project's "CrossSections"
// folder.
class CCrossSectionFile
{
public:
    virtual ~CCrossSectionFile() = default;

    // The file's text for the section's units.
    static std::string format(const CCrossSection& section);
    // Appends the units the text describes to the section (sources looked
    // up in the project by name in file, planes in the section by name) and
    // clears its modified flag. Tolerant: lines that break the grammar are
    // skipped, counts in the text size nothing, nothing is read past a line.
    static void parse(const std::string& text, CCrossSection& section, const CProject& project);

    // Writes the file (through a temporary file renamed over the target).
    // False, with nothing written, when the path is a directory, a link or
    // an existing file that cannot be replaced, or the write fails; true
    // clears the section's modified flag.
    static bool write(const std::string& path, CCrossSection& section);
    // Reads the file (regular files only) and parses it. False, with the
    // section untouched, when it cannot be read.
    static bool read(const std::string& path, CCrossSection& section, const CProject& project);
};
