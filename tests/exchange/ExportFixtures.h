#pragma once
// Small scenes and a scratch folder shared by the export writer tests.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/vec3.hpp>

#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace export_fixtures
{
// Scratch folder of this test process (removed when the process ends).
inline std::filesystem::path scratchDir() { return test_scratch::dir(); }

// An empty folder of that name inside the scratch folder.
inline std::filesystem::path freshFolder(const std::string& name)
{
    const std::filesystem::path folder = scratchDir() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The names of the entries of a folder, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A base path (no extension) inside the scratch folder.
inline std::string base(const std::string& name)
{
    return (scratchDir() / name).string();
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// Joins lines, each followed by "\n".
inline std::string join(std::initializer_list<std::string> parts)
{
    std::string s;
    for (const std::string& p : parts)
        s += p + "\n";
    return s;
}

// The seven lines from "}" to "END_ORIGINAL_COORDINATE_SYSTEM".
inline std::string coordinateBlock()
{
    return join({"}", "GOCAD_ORIGINAL_COORDINATE_SYSTEM", "NAME Default",
                 "AXIS_NAME \"X\" \"Y\" \"Z\"", "AXIS_UNIT \"m\" \"m\" \"m\"",
                 "ZPOSITIVE Elevation", "END_ORIGINAL_COORDINATE_SYSTEM"});
}

// Local noon of a day, for the Surpac date line.
inline std::time_t localTime(int year, int month, int day, int hour = 12, int minute = 0,
                             int second = 0)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

inline CTriangleLayer* makeLayer(const std::string& name, std::initializer_list<glm::vec3> vertices,
                                 std::initializer_list<std::array<int, 3>> triangles,
                                 int r = 255, int g = 0, int b = 0)
{
    CTriangleLayer* layer = new CTriangleLayer;
    layer->name = name;
    for (const glm::vec3& v : vertices)
        layer->addVertex(v);
    for (const auto& t : triangles)
        layer->addTriangle(t[0], t[1], t[2]);
    layer->colour[0] = r;
    layer->colour[1] = g;
    layer->colour[2] = b;
    layer->boundingBox.update();
    return layer;
}

// The layer of the writers' worked example: "Top", red, three vertices and
// one triangle, to be used with the reference position (100, 200).
inline CTriangleLayer* exampleLayer()
{
    return makeLayer("Top", {{1, 5, -20}, {11, 6, -20}, {1, 7, -30}}, {{0, 1, 2}});
}

// A project with reference (100, 200) and the colour table of the source
// tree's Data folder.
struct ExportScene
{
    ExportScene()
    {
        config.setDefaults();
        config.acColourDir = toWx(std::string(ORVEX_SOURCE_DIR) + "/Data/Graphics/");
        project.configuration = &config;
        project.setReference(100.0, 200.0);
    }
    ~ExportScene() { project.clear(); }

    // A mesh owned by the scene container.
    CTriangleMesh* addMesh(const std::string& name, std::initializer_list<CTriangleLayer*> layers,
                           bool flip = false)
    {
        CTriangleMesh* mesh = new CTriangleMesh;
        mesh->name = name;
        mesh->flipYZ = flip;
        for (CTriangleLayer* layer : layers)
            mesh->addLayer(layer);
        mesh->updateBoundingBox();
        project.objects.meshes.push_back(mesh);
        return mesh;
    }

    // A grid owned by the scene container; values row by row from row 0.
    CGrid* addGrid(const std::string& name, int cols, int rows, double xll, double yll, double dx,
                   double dy, const std::vector<double>& values)
    {
        CGrid* grid = new CGrid;
        grid->name = name;
        grid->project = &project;
        grid->ncols = cols;
        grid->nrows = rows;
        grid->xll = xll;
        grid->yll = yll;
        grid->dx = dx;
        grid->dy = dy;
        for (int r = 0; r < rows; ++r)
            grid->rows.emplace_back(values.begin() + r * cols, values.begin() + (r + 1) * cols);
        grid->valuesLoaded = true;
        grid->createGeometry();
        project.objects.grids.push_back(grid);
        return grid;
    }

    CConfiguration config{toWx(std::string(ORVEX_SOURCE_DIR) + "/")};
    CProject project;
};
} // namespace export_fixtures
