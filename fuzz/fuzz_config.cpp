// Settings reader: the input as "config.ini" in a program folder of its own,
// loaded as at start-up (CConfiguration::load), saved as at shut-down and
// loaded again.
#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/CConfiguration.h"
#include "model/WxUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::writeInput(data, size, "program/Data/config.ini");
    const wxString programDir = toWx(FuzzSupport::folder() + "program/");
    {
        CConfiguration config(programDir);
        config.load();
        config.save();
    }
    CConfiguration again(programDir);
    again.load();
    return 0;
}
