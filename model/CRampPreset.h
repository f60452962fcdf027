#pragma once

#include <vector>
#include <wx/string.h>

// One stop of a preset: val is a percentage of the coloured object's value
// range (0 = its minimum, 100 = its maximum); r, g, b colour bytes as read.
struct PresetStop
{
    double val = 0.0;
    int r = 0;
    int g = 0;
    int b = 0;
};

// One named colour-ramp preset from "ColourRamps.mcr".
class CRampPreset
{
public:
    CRampPreset() = default;
    virtual ~CRampPreset() = default;

    // Reads a preset file ("colour_ramps" root, one child per ramp with a
    // "name" attribute, one grandchild per stop with "val", "r", "g", "b").
    // A missing file changes nothing and answers true; a file that does not
    // parse or has another root answers false and changes nothing; otherwise
    // the list read replaces presets as a whole. Shows and logs nothing.
    static bool loadFromFile(const wxString& path, std::vector<CRampPreset>& presets);

    wxString name;
    std::vector<PresetStop> stops;
};
