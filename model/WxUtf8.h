#pragma once
// The one place where the program's text (names, paths, messages: UTF-8 in
// std::string and char arrays) and the toolkit's strings meet. Both
// directions are UTF-8 whatever the C library's locale: the program leaves
// LC_CTYPE at "C", under which wx's default conversions turn every byte over
// 127 into nothing. Every target is compiled with
// wxNO_IMPLICIT_WXSTRING_ENCODING, so a conversion that bypasses these two
// functions (an implicit one, or one through the locale) does not compile.
#include <string>
#include <string_view>

#include <wx/string.h>

// UTF-8 text as a wxString. Bytes that are not valid UTF-8 (an old Latin-1
// name) are read as Windows-1252, as everywhere in the program, so no text
// comes back empty from this conversion.
wxString toWx(std::string_view utf8);
inline wxString toWx(const std::string& utf8) { return toWx(std::string_view(utf8)); }
inline wxString toWx(const char* utf8) { return toWx(utf8 ? std::string_view(utf8) : std::string_view()); }

// A wxString as UTF-8. A code unit that is no character (a lone surrogate)
// becomes U+FFFD rather than emptying the text.
std::string toUtf8(const wxString& text);
