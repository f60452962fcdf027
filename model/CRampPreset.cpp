/*
 * Reads colour-ramp presets from an XML file into a list. The path is made absolute, the document
 * is loaded through the byte pass, and each element under the root becomes a preset whose child
 * elements become its stops. Numbers are read leniently, so a malformed attribute yields a
 * fallback value rather than failing the file. The caller's list is replaced only once the whole
 * document has been walked.
 */
#include "model/CRampPreset.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "model/files/XmlBytePass.h"
#include "model/WxUtf8.h"
#include "model/files/LocalPaths.h"

namespace
{
// Skips leading blanks and a plus sign; answers where the number starts.
const char* numberStart(const std::string& s)
{
    // std::from_chars accepts neither leading blanks nor a plus sign. In "+-5" the plus is kept,
    // so the parse fails and gives 0 instead of -5. The pointer points into s, which must outlive
    // it.
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' && p[1] != '-')
        ++p;
    return p;
}

// As much of the text as reads as a number ("12.5m" is 12.5); 0 when none.
double leadingDouble(const wxString& text)
{
    const std::string s = toUtf8(text);
    const char* p = numberStart(s);
    double v = 0.0;
    const auto res = std::from_chars(p, s.c_str() + s.size(), v);
    // from_chars also reads "inf" and "nan", which are turned into 0 here, as is an out-of-range
    // "1e999".
    if (res.ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return v;
}

// Reads leading digits, so "12.7" gives 12, and limits the result to int: "3000000000" gives
// 2147483647. Colour values are not cut to 0..255, so "300" stays 300.
int leadingInt(const wxString& text)
{
    const std::string s = toUtf8(text);
    const char* p = numberStart(s);
    long long v = 0;
    const auto res = std::from_chars(p, s.c_str() + s.size(), v);
    // v is not set when even long long overflows, so the sign is taken from the text.
    if (res.ec == std::errc::result_out_of_range)
        return (!s.empty() && *p == '-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (res.ec != std::errc())
        return 0;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
} // namespace

bool CRampPreset::loadFromFile(const wxString& path, std::vector<CRampPreset>& presets)
{
    wxFileName fn(path);
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    const wxString full = fn.GetFullPath();
    if (!LocalPaths::anythingAt(toUtf8(full)))
        return true;

    // A bad preset file is answered by the result alone; one the byte pass
    // refuses (nested or sized like no preset file) is also logged.
    wxXmlDocument doc;
    std::string reason;
    const XmlBytePass::LoadResult result = XmlBytePass::loadDocument(toUtf8(full), doc, reason);
    if (result == XmlBytePass::LoadResult::Refused)
        wxLogWarning(wxS("The colour-ramp presets \"%s\" were not read: %s."), full, toWx(reason));
    if (result != XmlBytePass::LoadResult::Loaded)
        return false;
    const wxXmlNode* root = doc.GetRoot();
    if (!root || root->GetName() != wxS("colour_ramps"))
        return false;

    std::vector<CRampPreset> read;
    for (const wxXmlNode* ramp = root->GetChildren(); ramp; ramp = ramp->GetNext())
    {
        // Blank text and comments between elements are nodes too. Element names are not checked.
        if (ramp->GetType() != wxXML_ELEMENT_NODE)
            continue;
        CRampPreset preset;
        preset.name = ramp->GetAttribute(wxS("name"), wxString());
        for (const wxXmlNode* s = ramp->GetChildren(); s; s = s->GetNext())
        {
            if (s->GetType() != wxXML_ELEMENT_NODE)
                continue;
            PresetStop stop;
            // A missing attribute reads as empty text and so as 0. Stops keep the file's order.
            stop.val = leadingDouble(s->GetAttribute(wxS("val"), wxString()));
            stop.r = leadingInt(s->GetAttribute(wxS("r"), wxString()));
            stop.g = leadingInt(s->GetAttribute(wxS("g"), wxString()));
            stop.b = leadingInt(s->GetAttribute(wxS("b"), wxString()));
            preset.stops.push_back(stop);
        }
        read.push_back(std::move(preset));
    }
    presets = std::move(read);
    return true;
}
