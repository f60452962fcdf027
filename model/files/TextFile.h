#pragma once
// Reading whole files as bytes or as text, and cutting text into tokens.
// Stateless helpers shared by the readers of every layer (shaders, the sphere
// model, the about text, OBJ files); they need no GUI.
#include <string>

#include <wx/string.h>

// The whole file as bytes. False when it is no readable regular file.
bool readFileBytes(const wxString& path, std::string& bytes);

// File bytes as text: a byte-order mark chooses UTF-8, UTF-16 or UTF-32;
// without one the bytes are UTF-8, or Windows-1252 where they are not valid
// UTF-8 (toWx).
wxString decodeTextBytes(const std::string& bytes);

// Appends every line of the text file to text, each followed by "\n".
// The encoding follows a byte-order mark; without one the bytes are read as
// UTF-8, or as Windows-1252 when they are not valid UTF-8. False (text
// unchanged) when no readable file exists at the path.
bool readTextFile(const wxString& path, wxString& text);

// strtok without hidden state: skips separators at *cursor, cuts the next
// token (overwriting the separator after it with NUL) and moves *cursor
// behind it. Null at the end of the text.
char* nextToken(const char* separators, char** cursor);
