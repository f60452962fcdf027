#include "model/SafeFileName.h"

#include <cstdint>
#include <filesystem>

namespace
{
const char kHex[] = "0123456789ABCDEF";

void appendEscape(std::string& out, unsigned char byte)
{
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c - 'a' + 10;
}

bool isSeparatorOrControl(unsigned char byte)
{
    return byte == '/' || byte == '\\' || byte < 0x20 || byte == 0x7F;
}

// Printable characters that FAT and exFAT (USB sticks, memory cards) refuse
// in file names; every other file system takes them.
bool isRefusedOnSticks(unsigned char byte)
{
    return byte == '"' || byte == '*' || byte == ':' || byte == '<' || byte == '>' || byte == '?' || byte == '|';
}

// A "%" followed by two hex digits at position i of the text.
bool escapeAt(const std::string& text, size_t i)
{
    return text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
}

// The uncut safe form; starts[k] is where the form of the name's k-th byte
// begins (so a cut never splits an escape). Without sticks, the form before
// the characters sticks refuse were escaped.
std::string fullForm(const std::string& name, std::vector<size_t>* starts, bool sticks = true)
{
    if (name == "." || name == "..")
    {
        std::string out;
        for (size_t i = 0; i < name.size(); ++i)
        {
            if (starts)
                starts->push_back(out.size());
            appendEscape(out, '.');
        }
        return out;
    }
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (starts)
            starts->push_back(out.size());
        const auto byte = static_cast<unsigned char>(name[i]);
        if (isSeparatorOrControl(byte) || (sticks && isRefusedOnSticks(byte)) || escapeAt(name, i))
            appendEscape(out, byte);
        else
            out += name[i];
    }
    return out;
}

std::uint64_t hashOf(const std::string& text)
{
    // FNV-1a, 64 bits.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text)
    {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The forms earlier versions wrote: with every "%" escaped (allPercent) or
// none.
std::string earlierForm(const std::string& name, bool allPercent)
{
    if (name == "." || name == "..")
        return fullForm(name, nullptr);
    std::string out;
    for (const char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (isSeparatorOrControl(byte) || (allPercent && c == '%'))
            appendEscape(out, byte);
        else
            out += c;
    }
    return out;
}

std::filesystem::path normalFolder(const std::string& folder)
{
    std::filesystem::path p = std::filesystem::u8path(folder).lexically_normal();
    // "a/b/" and "a/b" name the same folder.
    if (!p.has_filename() && p.has_parent_path())
        p = p.parent_path();
    return p;
}

// The safe form (sticks) or the one before it, cut where it is too long.
std::string cutForm(const std::string& name, bool sticks)
{
    std::vector<size_t> starts;
    const std::string form = fullForm(name, &starts, sticks);
    if (form.size() <= kMaxSafeNameBytes)
        return form;
    std::string tail = "%7E";
    const std::uint64_t h = hashOf(name);
    for (int shift = 60; shift >= 0; shift -= 4)
        tail += kHex[(h >> shift) & 0x0F];
    // The longest prefix that ends between the forms of two bytes and not
    // inside a UTF-8 character: bytes [0, j) of the name.
    const size_t room = kMaxSafeNameBytes - tail.size();
    size_t cut = 0;
    for (size_t j = name.size(); j > 0; --j)
    {
        const size_t end = j < starts.size() ? starts[j] : form.size();
        if (end <= room && (static_cast<unsigned char>(name[j]) & 0xC0) != 0x80)
        {
            cut = end;
            break;
        }
    }
    return form.substr(0, cut) + tail;
}
} // namespace

std::string safeFileName(const std::string& name)
{
    return cutForm(name, true);
}

std::string nameOfSafeFileName(const std::string& safe)
{
    std::string out;
    out.reserve(safe.size());
    for (size_t i = 0; i < safe.size(); ++i)
    {
        if (escapeAt(safe, i))
        {
            out += static_cast<char>(hexValue(safe[i + 1]) * 16 + hexValue(safe[i + 2]));
            i += 2;
        }
        else
            out += safe[i];
    }
    return out;
}

std::vector<std::string> earlierSafeFileNames(const std::string& name)
{
    const std::string current = safeFileName(name);
    std::vector<std::string> forms;
    std::string plain;
    if (!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
        name.find('\0') == std::string::npos)
        plain = name;
    for (const std::string& form : {cutForm(name, false), earlierForm(name, true), earlierForm(name, false), plain})
    {
        if (form.empty() || form == current || form.size() > 255)
            continue;
        bool seen = false;
        for (const std::string& f : forms)
            seen = seen || f == form;
        // A form that is today's form of another name names that object's
        // file.
        const std::string other = nameOfSafeFileName(form);
        if (seen || (other != name && safeFileName(other) == form))
            continue;
        forms.push_back(form);
    }
    return forms;
}

std::vector<std::string> fileNameForms(const std::string& name)
{
    std::string plain;
    if (!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
        name.find('\0') == std::string::npos && name.size() <= 255)
        plain = name;
    return {safeFileName(name), cutForm(name, false), earlierForm(name, false), earlierForm(name, true), plain};
}

bool isDirectlyInside(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return false;
    const std::filesystem::path file = std::filesystem::u8path(path).lexically_normal();
    if (!file.has_filename() || file.filename() == "." || file.filename() == "..")
        return false;
    return file.parent_path() == normalFolder(folder);
}
