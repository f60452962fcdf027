// Project file reader: the input as a project file, opened as the program
// opens one (CProject::load, which reads it through CFileIO::loadProject and
// imports every source file it names). A project that opens is saved again,
// and the saved file must open too: the writer never writes what the reader
// refuses.
#include <cstdio>
#include <cstdlib>

#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/CProject.h"
#include "projectfile/CFileIO.h"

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
        return true;
    }();
    (void)written;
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
    if (!project.load(wxString::FromUTF8(path)))
        return 0;
    const wxString saved = wxString::FromUTF8(FuzzSupport::folder() + "saved.orvw");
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
    return 0;
}
