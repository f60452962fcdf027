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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzSupport::writeInput(data, size, "input.orvw");
    CProject project;
    if (!project.load(wxString::FromUTF8(path)))
        return 0;
    const wxString saved = wxString::FromUTF8(FuzzSupport::folder() + "saved.orvw");
    wxString reason;
    if (!project.save(saved, &reason))
        return 0;  // a name that makes no file name, a full disk, ...
    CProject again;
    if (!again.load(saved))
    {
        std::fprintf(stderr, "a project that was saved cannot be opened again\n");
        std::abort();
    }
    return 0;
}
