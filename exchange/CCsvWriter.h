#pragma once

#include <string>

class CBorehole;
class CCrossSection;
class CProject;

// CSV writers (";" separated, every row ending with ";") of a cross section
// and a borehole in world coordinates X, N, E with five decimals. Each writes
// base path + ".csv" and answers false when the file could not be opened or
// completely written.
class CCsvWriter
{
public:
    virtual ~CCsvWriter() = default;

    // The name row, then per unit i (from 1) one row per segment (pair of
    // line points) with the segment's first point: i;X;N;E;source;
    static bool exportCrossSection(const CProject& project, std::string basePath,
                                   const CCrossSection& section);
    // The name row, then one row per unit with its top point: X;N;E;source;
    static bool exportBorehole(const CProject& project, std::string basePath,
                               const CBorehole& borehole);
};
