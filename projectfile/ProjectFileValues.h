#pragma once
// Value conventions of the project file: numbers are written printf-style
// with a point as decimal separator whatever the locale, flags as "true" /
// "false" (cameras and lights "1" / "0"); numbers are read from their leading
// numeric text, and text that holds no number reads as nothing.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>
#include <wx/string.h>

class wxXmlNode;

namespace ProjectFileValues
{
// Fixed-point text with the given number of decimals ("%.<n>lf").
wxString formatReal(double value, int decimals);
wxString formatInt(long long value);
wxString formatFlag(bool value);     // "true" / "false"
wxString formatBit(bool value);      // "1" / "0"

// Leading white space is skipped, an optional sign taken, and conversion
// stops at the first character that cannot continue the number. False when
// no digit could be read or the value does not fit (value unchanged).
bool parseInt(const wxString& text, long long& value);
bool parseInt(const wxString& text, int& value);
// As parseInt for a decimal real ("12.5", "-3e2"). Infinities and NaN are
// refused: a project never holds them.
bool parseReal(const wxString& text, double& value);
bool parseReal(const wxString& text, float& value);

// Attribute look-ups with an empty default.
wxString attr(const wxXmlNode* node, const char* name);
// Reads into value only when the attribute holds a number.
bool attrInt(const wxXmlNode* node, const char* name, int& value);
bool attrReal(const wxXmlNode* node, const char* name, double& value);
bool attrReal(const wxXmlNode* node, const char* name, float& value);
// True exactly when the attribute's text equals the literal.
bool attrIs(const wxXmlNode* node, const char* name, const char* literal);
// A "1"/"0" flag: any integer other than 0 sets it; no number leaves it.
void attrBit(const wxXmlNode* node, const char* name, bool& flag);

// The text with every character that XML 1.0 cannot hold (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF
// and lone surrogates) replaced by "?".
wxString xmlSafe(const wxString& text);
// True when a name read from a file is the name the object carries now, as
// the writer stored it (after xmlSafe).
bool storedAs(const std::string& current, const std::string& stored);

// Appends an attribute (attributes keep the order they were added in); the
// value is written through xmlSafe, so every document the writer makes is
// one the reader accepts.
void addAttr(wxXmlNode* node, const char* name, const wxString& value);
// A new element node, appended to parent when parent is not null.
wxXmlNode* addElement(wxXmlNode* parent, const char* name);
// The same after previous, the parent's last child so far (nullptr: it has
// none): groups of thousands of objects are built without walking the
// children added before.
wxXmlNode* addElementAfter(wxXmlNode* parent, wxXmlNode* previous, const char* name);

// Element children only (text and comment nodes are passed over).
const wxXmlNode* firstElement(const wxXmlNode* node);
const wxXmlNode* nextElement(const wxXmlNode* node);
bool isNamed(const wxXmlNode* node, const char* name);

// An element with the point's "x", "y" and "z" ("%.2f"), appended to
// parent; and the attributes read back (a missing one leaves its component).
wxXmlNode* addPointElement(wxXmlNode* parent, const char* name, const glm::vec3& p);
void readPointAttrs(const wxXmlNode* node, glm::vec3& p);
// The same with each coordinate written so that it reads back as the same
// float: its shortest such decimals, at least two ("120.00", "56.7204").
wxXmlNode* addExactPointElement(wxXmlNode* parent, const char* name, const glm::vec3& p);
// A float as the shortest fixed-point text that reads back as it, with at
// least two decimals; as formatReal with two decimals when not finite.
wxString formatExactFloat(float value);

// UTF-8 text of an attribute for the model's narrow strings.
std::string attrUtf8(const wxXmlNode* node, const char* name);

// What a save put into a borehole's or section's units file, kept on the
// object's element: "fileSize" (bytes, decimal) and "fileHash" (the 64-bit
// FNV-1a hash of RegularFile::hashBytes, 16 hexadecimal digits). Older
// readers pass over the two attributes.
void addFileRecord(wxXmlNode* node, std::uint64_t size, std::uint64_t hash);
// Read, with both values, when the element holds both attributes in that
// form; None when it holds neither (a file written before, or by hand,
// keeps no record); Malformed when it holds one alone, or one that is not
// in that form (empty, signed, not a number, too many digits): the record
// of that file is lost.
enum class FileRecord
{
    None,
    Read,
    Malformed
};
FileRecord readFileRecord(const wxXmlNode* node, std::uint64_t& size, std::uint64_t& hash);
} // namespace ProjectFileValues
