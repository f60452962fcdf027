#pragma once
// The text a shader stage is compiled from, made from the text of its file
// (no GL here: tested without a display).
#include <functional>

#include <wx/string.h>

// Reads the file of that plain name beside the stage's file into text;
// false when it cannot.
using ShaderIncludeReader = std::function<bool(const wxString& name, wxString& text)>;

// Expands the stage's text in place:
// - every line that reads #include "NAME" (blanks allowed before and
//   between) is replaced by the text of the file NAME beside the stage's
//   file, so program files can share code (the lighting of the fragment
//   stages). NAME is a plain file name: no folder, not "." or "..". Text
//   taken in is not searched for further includes.
// - define, when given, is a list of macro names parted by blanks; each
//   becomes a "#define <name>" line right after the first line (the
//   #version line, which must stay first), so they hold in the included
//   text as well.
// False, with the reason in error and the text unchanged, for an include
// whose name is not plain or whose file cannot be read.
bool expandShaderSource(wxString& source, const char* define, const ShaderIncludeReader& readInclude,
                        wxString& error);
