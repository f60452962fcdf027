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

// The code point cp (at most U+10FFFF, no surrogate) appended as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF).
bool isUtf8Text(const char* text, std::size_t length);
inline bool isUtf8Text(const std::string& text)
{
    return isUtf8Text(text.data(), text.size());
}

// The text with every byte that is not part of valid UTF-8 shown as "\xHH",
// for a message about text that is not UTF-8.
std::string showInvalidBytes(const std::string& text);

// The reverse for 8-bit text files: Latin-1 bytes when every character of
// the UTF-8 text lies in U+0000..U+007F or U+00A0..U+00FF and those bytes do
// not read back as other UTF-8; otherwise the UTF-8 unchanged. So
// decodeFileText(encodeFileText(t)) == t for any valid UTF-8 text t.
std::string encodeFileText(const std::string& utf8);
