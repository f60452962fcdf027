#include "model/SafeFileName.h"

#include <filesystem>

namespace
{
void appendEscape(std::string& out, unsigned char byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

std::filesystem::path normalFolder(const std::string& folder)
{
    std::filesystem::path p = std::filesystem::u8path(folder).lexically_normal();
    // "a/b/" and "a/b" name the same folder.
    if (!p.has_filename() && p.has_parent_path())
        p = p.parent_path();
    return p;
}
} // namespace

std::string safeFileName(const std::string& name)
{
    if (name == "." || name == "..")
    {
        std::string out;
        for (size_t i = 0; i < name.size(); ++i)
            appendEscape(out, '.');
        return out;
    }
    std::string out;
    out.reserve(name.size());
    for (const char c : name)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            appendEscape(out, byte);
        else
            out += c;
    }
    return out;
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
