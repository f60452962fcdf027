// DXF reader: the input as a DXF file, imported as the program imports
// one (CProject::importMesh, which picks the reader by the extension).
#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/CProject.h"
#include "model/WxUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzSupport::writeInput(data, size, "input.dxf");
    CProject project;
    // Both axis conventions, chosen by the input's length.
    project.importMesh(toWx(path), size % 2 == 1, true);
    return 0;
}
