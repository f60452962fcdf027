/*
 * Turns numbers, flags, points and file records into attribute text of a wxXmlDocument tree and
 * back. Writing goes through a format function and then addAttr, which filters the text through
 * xmlSafe before it enters the tree. Reading mostly goes the other way: attr fetches the text,
 * numberStart skips its lead-in, and parseInt or parseReal converts it, touching the caller's
 * variable only on success. A caller can therefore preset a default and ignore the result. The
 * functions keep no state between calls apart from two constant attribute names, and none of them
 * frees a node.
 */
#include "projectfile/ProjectFileValues.h"
#include "model/WxUtf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <wx/xml/xml.h>

namespace ProjectFileValues
{
wxString formatReal(double value, int decimals)
{
    // Rounded half away from zero, as the file format has always been
    // written (0.125 with two decimals is "0.13"): the value is printed with
    // many more decimals first and then rounded by hand.
    if (!std::isfinite(value) || decimals < 0 || decimals > 17)
        return wxString::Format(wxS("%.*f"), decimals < 0 ? 0 : decimals, value);
    // The largest double has 309 digits before the point; with a sign, the point and at most 17 +
    // 25 decimals that makes 353 characters, so the buffer holds any value let through above.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, decimals + 25);
    if (res.ec != std::errc())
        return wxString::Format(wxS("%.*f"), decimals, value);
    std::string s(buf, res.ptr);
    const size_t point = s.find('.');
    // Index of the first digit to drop. For 0.125 with two decimals the point is at 1 and cut is
    // 4, where the '5' asks for rounding up: "0.12" becomes "0.13". As only digits are looked at,
    // -0.125 gives "-0.13" in the same way.
    const size_t cut = point + 1 + static_cast<size_t>(decimals);
    const bool roundUp = s[cut] >= '5';
    // With no decimals the point goes too, so 2.5 leaves "2", which the carry then makes "3".
    s.erase(decimals == 0 ? point : cut);
    if (roundUp)
    {
        // Carry through the digits from the right.
        size_t i = s.size();
        bool carry = true;
        while (carry && i > 0)
        {
            --i;
            if (s[i] == '.' || s[i] == '-')
                continue;
            if (s[i] == '9')
                s[i] = '0';
            else
            {
                ++s[i];
                carry = false;
            }
        }
        // A carry still left here means every digit was a 9 and is now 0: 9.996 has become "0.00"
        // and needs a leading 1 to read "10.00". For a negative number the 1 goes behind the sign.
        if (carry)
            s.insert(s[0] == '-' ? 1 : 0, "1");
    }
    // "-0.00" stays as printf writes it.
    return wxString::FromAscii(s.c_str());
}

wxString formatInt(long long value)
{
    return wxString::Format(wxS("%lld"), value);
}

wxString formatFlag(bool value)
{
    return value ? wxS("true") : wxS("false");
}

wxString formatBit(bool value)
{
    return value ? wxS("1") : wxS("0");
}

namespace
{
// Skips white space and a leading '+' (from_chars takes only '-').
const char* numberStart(const std::string& s, bool& plus)
{
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    plus = false;
    if (*p == '+')
    {
        plus = true;
        ++p;
    }
    return p;
}
} // namespace

bool parseInt(const wxString& text, long long& value)
{
    const std::string s = toUtf8(text);
    bool plus = false;
    const char* p = numberStart(s, plus);
    // from_chars would accept the '-' behind a skipped '+', and "+-5" would be read as -5.
    if (plus && *p == '-')
        return false;
    long long v = 0;
    // Where the conversion stopped is not checked, so "12.5" reads as 12 and "7 m" as 7. A number
    // beyond long long sets ec and is refused.
    const auto res = std::from_chars(p, s.c_str() + s.size(), v, 10);
    if (res.ec != std::errc())
        return false;
    value = v;
    return true;
}

bool parseInt(const wxString& text, int& value)
{
    // Parsed in the wider type first, so that 2147483648 is seen to be out of range rather than
    // cut down to an int.
    long long v = 0;
    if (!parseInt(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

bool parseReal(const wxString& text, double& value)
{
    const std::string s = toUtf8(text);
    bool plus = false;
    const char* p = numberStart(s, plus);
    if (plus && *p == '-')
        return false;
    double v = 0.0;
    // from_chars ignores the locale, so the point is the separator everywhere. It also accepts
    // "inf" and "nan" as text, which is why the result is tested for being finite.
    const auto res = std::from_chars(p, s.c_str() + s.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool parseReal(const wxString& text, float& value)
{
    double v = 0.0;
    // The range is tested before the cast: 1e39 is a valid double but has no float value.
    if (!parseReal(text, v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(v);
    return true;
}

wxString attr(const wxXmlNode* node, const char* name)
{
    // A missing attribute, an empty one and a null node all give the same empty text; a caller
    // that must tell them apart has to ask HasAttribute, as attrIs does.
    return node ? node->GetAttribute(toWx(name), wxString()) : wxString();
}

bool attrInt(const wxXmlNode* node, const char* name, int& value)
{
    return parseInt(attr(node, name), value);
}

bool attrReal(const wxXmlNode* node, const char* name, double& value)
{
    return parseReal(attr(node, name), value);
}

bool attrReal(const wxXmlNode* node, const char* name, float& value)
{
    return parseReal(attr(node, name), value);
}

bool attrIs(const wxXmlNode* node, const char* name, const char* literal)
{
    // Without HasAttribute, an empty literal would match an attribute that is not there.
    return node && node->HasAttribute(toWx(name)) && attr(node, name) == toWx(literal);
}

void attrBit(const wxXmlNode* node, const char* name, bool& flag)
{
    long long v = 0;
    if (parseInt(attr(node, name), v))
        flag = v != 0;
}

wxString xmlSafe(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = (*it).GetValue();
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        out += allowed ? *it : wxUniChar('?');
    }
    return out;
}

// The second comparison repeats what addAttr did to the name when it was written. Names that
// differ only in replaced characters match the same stored text: with a control character 1 or 2
// between "a" and "b", both are stored as "a?b".
bool storedAs(const std::string& current, const std::string& stored)
{
    return current == stored || toUtf8(xmlSafe(toWx(current))) == stored;
}

void addAttr(wxXmlNode* node, const char* name, const wxString& value)
{
    node->AddAttribute(toWx(name), xmlSafe(value));
}

// With a parent the new node belongs to the parent's tree; without one the caller owns it and must
// attach or delete it.
wxXmlNode* addElement(wxXmlNode* parent, const char* name)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, toWx(name));
    if (parent)
        parent->AddChild(node);
    return node;
}

// To build a group, pass each returned node as previous for the next call; previous must be a
// child of parent.
wxXmlNode* addElementAfter(wxXmlNode* parent, wxXmlNode* previous, const char* name)
{
    if (!previous)
        return addElement(parent, name);
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, toWx(name));
    parent->InsertChildAfter(node, previous);
    return node;
}

const wxXmlNode* firstElement(const wxXmlNode* node)
{
    const wxXmlNode* c = node ? node->GetChildren() : nullptr;
    while (c && c->GetType() != wxXML_ELEMENT_NODE)
        c = c->GetNext();
    return c;
}

const wxXmlNode* nextElement(const wxXmlNode* node)
{
    const wxXmlNode* c = node ? node->GetNext() : nullptr;
    while (c && c->GetType() != wxXML_ELEMENT_NODE)
        c = c->GetNext();
    return c;
}

bool isNamed(const wxXmlNode* node, const char* name)
{
    return node && node->GetName() == toWx(name);
}

std::string attrUtf8(const wxXmlNode* node, const char* name)
{
    return toUtf8(attr(node, name));
}

void addFileRecord(wxXmlNode* node, std::uint64_t size, std::uint64_t hash)
{
    // Sixteen digits and the terminating zero. The padding matters, because readFileRecord refuses
    // a hash text of any other length: 0x1f is written as "000000000000001f".
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    addAttr(node, "fileSize", wxString::Format(wxS("%llu"), static_cast<unsigned long long>(size)));
    addAttr(node, "fileHash", wxString::FromAscii(hex));
}

FileRecord readFileRecord(const wxXmlNode* node, std::uint64_t& size, std::uint64_t& hash)
{
    // One walk over the attributes, compared with names made once: the
    // record is looked for on every borehole and section of a project.
    static const wxString sizeName = wxString::FromAscii("fileSize"), hashName = wxString::FromAscii("fileHash");
    const wxXmlAttribute* sizeAttr = nullptr;
    const wxXmlAttribute* hashAttr = nullptr;
    for (const wxXmlAttribute* a = node ? node->GetAttributes() : nullptr; a; a = a->GetNext())
    {
        if (!sizeAttr && a->GetName().IsSameAs(sizeName))
            sizeAttr = a;
        else if (!hashAttr && a->GetName().IsSameAs(hashName))
            hashAttr = a;
    }
    if (!sizeAttr && !hashAttr)
        return FileRecord::None;
    if (!sizeAttr || !hashAttr)
        return FileRecord::Malformed;
    const std::string sizeText = toUtf8(sizeAttr->GetValue()), hashText = toUtf8(hashAttr->GetValue());
    // Parsed into locals, so size and hash stay as the caller set them unless both texts are good.
    std::uint64_t s = 0, h = 0;
    const char* sizeEnd = sizeText.data() + sizeText.size();
    const char* hashEnd = hashText.data() + hashText.size();
    // Unlike parseInt, the whole text must be used up: "12a" stops before sizeEnd and makes the
    // record malformed.
    const auto sized = std::from_chars(sizeText.data(), sizeEnd, s);
    const auto hashed = std::from_chars(hashText.data(), hashEnd, h, 16);
    // from_chars takes no sign for an unsigned value, nothing from empty
    // text and no value beyond 64 bits.
    if (sized.ec != std::errc() || sized.ptr != sizeEnd || hashText.size() != 16 || hashed.ec != std::errc() ||
        hashed.ptr != hashEnd)
        return FileRecord::Malformed;
    size = s;
    hash = h;
    return FileRecord::Read;
}

wxXmlNode* addPointElement(wxXmlNode* parent, const char* name, const glm::vec3& p)
{
    wxXmlNode* n = addElement(parent, name);
    addAttr(n, "x", formatReal(p.x, 2));
    addAttr(n, "y", formatReal(p.y, 2));
    addAttr(n, "z", formatReal(p.z, 2));
    return n;
}

wxString formatExactFloat(float value)
{
    if (!std::isfinite(value))
        return formatReal(value, 2);
    char buf[128];
    // The float overload is what keeps the text short; widened to double first, 56.7204f would be
    // written with the many further digits of its double value.
    const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return formatReal(value, 2);
    std::string s(buf, res.ptr);
    size_t point = s.find('.');
    // A whole number comes without a point: "120" becomes "120." here and "120.00" in the padding
    // below, while "0.5" only gains a zero.
    if (point == std::string::npos)
    {
        point = s.size();
        s += '.';
    }
    while (s.size() - point - 1 < 2)
        s += '0';
    return wxString::FromAscii(s.c_str());
}

wxXmlNode* addExactPointElement(wxXmlNode* parent, const char* name, const glm::vec3& p)
{
    wxXmlNode* n = addElement(parent, name);
    addAttr(n, "x", formatExactFloat(p.x));
    addAttr(n, "y", formatExactFloat(p.y));
    addAttr(n, "z", formatExactFloat(p.z));
    return n;
}

void readPointAttrs(const wxXmlNode* node, glm::vec3& p)
{
    attrReal(node, "x", p.x);
    attrReal(node, "y", p.y);
    attrReal(node, "z", p.z);
}
} // namespace ProjectFileValues
