/*
 * Cuts names to a byte limit between UTF-8 characters, and blanks or detects control bytes.
 * Bounding and decoding share cutObjectName for the limit.
 */
#include "model/ObjectName.h"

#include "model/TextDecode.h"

namespace
{
bool isControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}
} // namespace

std::string cutObjectName(const std::string& name)
{
    std::size_t size = name.size();
    if (size > kMaxObjectNameBytes)
    {
        // name[size] is the first byte dropped: a two-byte character at 4095 and 4096 moves the
        // cut to 4095.
        size = kMaxObjectNameBytes;
        // Not inside a UTF-8 character: back to the start of the one cut.
        while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
            --size;
    }
    return name.substr(0, size);
}

std::string boundedObjectName(const std::string& name)
{
    std::string out = cutObjectName(name);
    // One byte replaces one, so the length stays within the cut.
    for (char& c : out)
        if (isControl(static_cast<unsigned char>(c)))
            c = ' ';
    return out;
}

std::string decodeObjectName(const char* text, std::size_t length)
{
    // Only the part that can stay is decoded.
    std::size_t kept = length > 4 * kMaxObjectNameBytes ? 4 * kMaxObjectNameBytes : length;
    // Testing kept < length first keeps text[kept] inside the buffer when the text is short.
    while (kept < length && kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
        --kept;
    return cutObjectName(decodeFileText(text, kept));
}

bool isStorableObjectName(const std::string& name)
{
    if (name.size() > kMaxObjectNameBytes)
        return false;
    for (const char c : name)
        if (isControl(static_cast<unsigned char>(c)))
            return false;
    return true;
}
