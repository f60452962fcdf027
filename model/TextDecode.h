#pragma once

#include <cstddef>
#include <string>

// Text taken from a file as UTF-8: valid UTF-8 stays as it is; any other
// byte sequence is read as Windows-1252 (old Latin-1 names) and converted.
std::string decodeFileText(const char* text, std::size_t length);
inline std::string decodeFileText(const std::string& text)
{
    return decodeFileText(text.data(), text.size());
}
