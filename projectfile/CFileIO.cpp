/*
 * Passes arguments and results through unchanged to free functions and the ramp preset loader. No
 * member here uses the canvas, so a CFileIO without one can call them.
 */
#include "projectfile/CFileIO.h"

#include "model/CConfiguration.h"
#include "model/CTriangle.h"
#include "model/files/ObjFile.h"
#include "model/files/PngFile.h"
#include "model/files/TextFile.h"

CFileIO::CFileIO() = default;

CFileIO::~CFileIO() = default;

// The stateless file helpers live below the view engine so that every layer
// can use them; these members hand over to them.

bool CFileIO::loadOBJ(const wxString& path, std::vector<float>& vertices, std::vector<float>& texCoords,
                      std::vector<CTriangle>& triangles)
{
    // The leading :: is needed here and in the members below: without it the name would find the
    // member itself, which would call itself endlessly.
    return ::loadOBJ(path, vertices, texCoords, triangles);
}

bool CFileIO::readTextFile(const wxString& path, wxString& text)
{
    return ::readTextFile(path, text);
}

bool CFileIO::writePNGImage(const std::string& path, int width, int height, bool hasAlpha, bool transparent,
                            const unsigned char* pixels, const std::string& title)
{
    return ::writePNGImage(path, width, height, hasAlpha, transparent, pixels, title);
}

bool CFileIO::loadColourRamps(CConfiguration& config)
{
    // The folder and file name are joined as they are, so acColourDir must already end in a
    // separator.
    return CRampPreset::loadFromFile(config.acColourDir + wxS("ColourRamps.mcr"), config.rampPresets);
}

bool CFileIO::readFileBytes(const wxString& path, std::string& bytes)
{
    return ::readFileBytes(path, bytes);
}

char* CFileIO::nextToken(const char* separators, char** cursor)
{
    return ::nextToken(separators, cursor);
}
