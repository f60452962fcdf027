#pragma once
#include <cstddef>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/string.h>

// Finds the PNG pictures compiled into the executable by name and decodes them
// into bitmaps, images, cursors and icons. Names match without regard to case
// ("BUTT_CRSEC_CROSS_TOOl" finds BUTT_CRSEC_CROSS_TOOL). A missing or broken
// picture gives an empty result and no log message.
class CRessourceLoader
{
public:
    CRessourceLoader() = default;
    virtual ~CRessourceLoader() = default;

    // The PNG bytes stored under name. The bytes live in the executable for the
    // whole run; nothing is copied or freed. False when there is no such picture.
    bool loadResource(const wxString& name, const unsigned char** data, size_t* size) const;

    // The picture decoded into a bitmap of the screen's depth; an invalid
    // bitmap when the name is unknown or the data does not decode.
    wxBitmap getBitmap(const wxString& name) const;

    // The same bitmap turned back into an image (for cursors); an invalid
    // image when the name is unknown.
    wxImage getImage(const wxString& name) const;

    // A cursor made from getImage by the toolkit's conversion (its default hot
    // spot); wxNullCursor when the picture is missing.
    wxCursor getCursor(const wxString& name) const;

    // The picture under name and, when present, its other sizes stored as
    // name + "_16", "_24", "_32", "_48" or "_64", as one icon bundle (the
    // application icon is stored as "aaaa_logo").
    // Empty when none of them exists.
    wxIconBundle getIconBundle(const wxString& name) const;

    // PNG data in memory decoded into a bitmap; invalid when it does not decode.
    static wxBitmap getBitmapFromMemory(const unsigned char* data, size_t size);

private:
    static wxImage decodePNG(const unsigned char* data, size_t size);
};
