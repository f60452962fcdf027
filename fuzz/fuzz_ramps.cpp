// Colour-ramp preset reader: the input as "ColourRamps.mcr", read by
// CRampPreset::loadFromFile as at start-up.
#include <vector>

#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/CRampPreset.h"
#include "model/WxUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzSupport::writeInput(data, size, "ColourRamps.mcr");
    std::vector<CRampPreset> presets;
    CRampPreset::loadFromFile(toWx(path), presets);
    return 0;
}
