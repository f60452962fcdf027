#pragma once
#include <string>
#include <vector>

#include <wx/string.h>

class CBasicOpenGLWindow;
class CTriangle;

// Reader and writer of the program's files. It keeps no state but the canvas
// it works for; callers make a temporary object for one call. The image
// writer and the small OBJ and text readers serve the view engine.
class CFileIO
{
public:
    CFileIO();
    ~CFileIO();

    void setCanvas(CBasicOpenGLWindow* canvas) { m_canvas = canvas; }
    CBasicOpenGLWindow* getCanvas() const { return m_canvas; }

    // Reads a Wavefront OBJ file: "v" positions (three floats each are
    // appended to vertices), "vt" texture coordinates (two floats each), and
    // one triangle from the first three corners of every "f" line (indices
    // counted from 0). A file without "vt" lines gets the coordinates (0, 0),
    // (0.5, 1), (1, 0) appended, matching the default index triple 0, 1, 2.
    // Faces whose indices lie outside the lists read so far, and faces with
    // fewer than three corners, are skipped. False when the file cannot be
    // read; the lists are then left as they were.
    bool loadOBJ(const wxString& path, std::vector<float>& vertices, std::vector<float>& texCoords,
                 std::vector<CTriangle>& triangles);

    // Appends every line of the text file to text, each followed by "\n".
    // The encoding follows a byte-order mark; without one the bytes are read
    // as UTF-8, or as Windows-1252 when they are not valid UTF-8. False (text
    // unchanged) when no readable file exists at the path.
    bool readTextFile(const wxString& path, wxString& text);

    // Writes width x height pixels (RGBA when hasAlpha, else RGB; bottom row
    // first, as OpenGL reads them back) as an upright 8-bit PNG: RGBA when
    // hasAlpha and transparent, else RGB. A non-empty title becomes the text
    // entry "Title". True when the file was written completely.
    static bool writePNGImage(const std::string& path, int width, int height, bool hasAlpha, bool transparent,
                              const unsigned char* pixels, const std::string& title);

    // The whole file as bytes. False when it is no readable regular file.
    static bool readFileBytes(const wxString& path, std::string& bytes);

    // strtok without hidden state: skips separators at *cursor, cuts the next
    // token (overwriting the separator after it with NUL) and moves *cursor
    // behind it. Null at the end of the text.
    static char* nextToken(const char* separators, char** cursor);

private:
    CBasicOpenGLWindow* m_canvas = nullptr;
};
