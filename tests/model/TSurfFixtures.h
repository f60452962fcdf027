#pragma once
// Small TSurf fixtures and a scratch folder shared by the model tests.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>
#include "../support/ScratchDir.h"

namespace tsurf_fixtures
{
// Scratch folder of this test process (removed when the process ends).
inline std::filesystem::path scratchDir() { return test_scratch::dir(); }

inline std::string writeFile(const std::string& name, const std::string& content)
{
    const std::filesystem::path p = scratchDir() / name;
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p.string();
}

// The whole file as bytes (empty when it cannot be read).
inline std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// An empty folder of that name in the scratch folder.
inline std::string freshDir(const std::string& name)
{
    const std::filesystem::path dir = scratchDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Two objects, CRLF line ends. "top": PVRTX lines, a colour line, one upward
// face. "base": numbered from 0, no colour, one downward face. Coordinates
// are given as (x, elevation, northing) for reading with "Flip y-z" off; with
// flip set, the second and third columns change places.
inline std::string twoObjects(bool flip)
{
    auto v = [flip](const char* kw, int n, const char* x, const char* elev, const char* north,
                    const char* rest) {
        std::string s = std::string(kw) + " " + std::to_string(n) + " " + x + " ";
        s += flip ? std::string(north) + " " + elev : std::string(elev) + " " + north;
        return s + rest + "\r\n";
    };
    std::string s;
    s += "GOCAD TSurf 1\r\nHEADER {\r\nname:top\r\n*solid*color:0.5 0.2 1 1\r\n}\r\n";
    s += "GOCAD_ORIGINAL_COORDINATE_SYSTEM\r\nZPOSITIVE Elevation\r\nEND_ORIGINAL_COORDINATE_SYSTEM\r\n";
    s += "TFACE\r\n";
    s += v("VRTX", 1, "3456789.5", "100", "5678901.25", "");
    s += v("PVRTX", 2, "3456799.5", "100", "5678901.25", " 7.5");
    s += v("PVRTX", 3, "3456789.5", "110", "5678911.25", " 7.5");
    s += "TRGL 1 2 3\r\nEND\r\n";
    s += "# a comment between objects\r\n\r\n";
    s += "GOCAD TSurf 1\r\nHEADER {\r\nname:base\r\n}\r\nTFACE\r\n";
    s += v("VRTX", 0, "3456789.5", "50", "5678901.25", "");
    s += v("VRTX", 1, "3456789.5", "50", "5678911.25", "");
    s += v("VRTX", 2, "3456799.5", "50", "5678901.25", "");
    s += "TRGL 0 1 2\r\nEND\r\n";
    return s;
}
} // namespace tsurf_fixtures
