// Project file reader: the input as a project file, opened as the program
// opens one (CProject::load, which reads it through CFileIO::loadProject and
// imports every source file it names). A project that opens is saved again,
// and the saved file must open too: the writer never writes what the reader
// refuses. The input has a data folder beside it with a borehole file
// (BH1) and a cross-section file (S1), so boreholes and sections of those
// names open with units; the saved project must open with the same
// boreholes and sections holding the same units.
#include <cstdio>
#include <cstdlib>

#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/CProject.h"
#include "projectfile/CFileIO.h"
#include "model/WxUtf8.h"

namespace
{
// Source files a project may name by a path relative to its own folder
// ("top.ts", "sources/heights.asc"), so inputs that name them reach the
// readers of the meshes and grids and the writer of their settings.
void writeSources()
{
    static const bool written = [] {
        const std::string surface = "GOCAD TSurf 1\nHEADER {\nname:top\n}\nTFACE\n"
                                    "VRTX 1 0 0 0\nVRTX 2 10 0 1\nVRTX 3 0 10 2\nVRTX 4 10 10 3\n"
                                    "TRGL 1 2 3\nTRGL 2 4 3\nTFACE\nVRTX 5 0 0 5\nVRTX 6 10 0 5\n"
                                    "VRTX 7 0 10 6\nTRGL 5 6 7\nEND\n";
        const std::string grid = "ncols 3\nnrows 2\nxllcorner 1\nyllcorner 2\ncellsize 10\n"
                                 "NODATA_value -9999\n0 1 2\n3 -9999 5\n";
        FuzzSupport::writeInput(reinterpret_cast<const std::uint8_t*>(surface.data()), surface.size(), "top.ts");
        FuzzSupport::writeInput(reinterpret_cast<const std::uint8_t*>(grid.data()), grid.size(),
                                "sources/heights.asc");
        // The companion files of input.orvw.
        std::string borehole = "0 top\r\n0 1.00 2.00 -3.00\r\n";
        for (int k = 0; k < 6; ++k)
            borehole += "0 " + std::to_string(k) + ".00 2.00 0.00\r\n";
        borehole += "0 1.00 2.00 -3.00\r\n0 1.00 1.00 -3.00\r\n1 heights\r\n1 1.00 1.00 -3.00\r\nEOF";
        const std::string section = "0 top\r\n0 A-B\r\n0 2 2\r\n0 0.00 1.00 0.00\r\n0 5.00 2.00 0.00\r\n"
                                    "0 1.00 1.00 -1.00\r\n0 5.00 2.00 -1.00\r\n1 \r\n1 \r\n1 1 0\r\n1 3.00 4.00 0.00\r\nEOF";
        FuzzSupport::writeInput(reinterpret_cast<const std::uint8_t*>(borehole.data()), borehole.size(),
                                "input/Boreholes/BH1.bhf");
        FuzzSupport::writeInput(reinterpret_cast<const std::uint8_t*>(section.data()), section.size(),
                                "input/CrossSections/S1.csf");
        return true;
    }();
    (void)written;
}

// The units of every borehole and section, in scene order, as their files
// hold them.
std::string companionsOf(const CProject& project)
{
    std::string text;
    for (const CBorehole* b : project.objects.boreholes)
        text += "borehole " + b->name + "\n" + BoreholeFile::format(*b) + "\n";
    for (const CCrossSection* s : project.objects.crossSections)
        text += "section " + s->name + "\n" + CCrossSectionFile::format(*s) + "\n";
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    writeSources();
    const std::string path = FuzzSupport::writeInput(data, size, "input.orvw");
    // The project reads and writes its file through CFileIO, as in the
    // program, without a canvas.
    CProject project;
    CFileIO::linkProject(project, nullptr);
    if (!project.load(toWx(path)))
        return 0;
    const wxString saved = toWx(FuzzSupport::folder() + "saved.orvw");
    wxString reason;
    if (!project.save(saved, &reason))
        return 0;  // a name that makes no file name, a full disk, ...
    CProject again;
    CFileIO::linkProject(again, nullptr);
    if (!again.load(saved))
    {
        std::fprintf(stderr, "a project that was saved cannot be opened again\n");
        std::abort();
    }
    if (companionsOf(again) != companionsOf(project))
    {
        std::fprintf(stderr, "a saved project opens with other boreholes or sections\n");
        std::abort();
    }
    return 0;
}
