// Esri ASCII grid reader: the input as a Esri ASCII grid file, imported as the program imports
// one (CProject::importGrid).
#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/CProject.h"
#include "model/WxUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzSupport::writeInput(data, size, "input.asc");
    CProject project;
    project.importGrid(toWx(path));
    return 0;
}
