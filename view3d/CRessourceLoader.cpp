/*
 * Looks pictures up by name in a table of embedded PNG data and converts them step by step. Each
 * kind of result builds on the one before: bytes become a bitmap, the bitmap an image, the image a
 * cursor, and an icon bundle collects several bitmaps. A failure at any step travels up as an
 * invalid or empty object, so callers test the result with IsOk or for emptiness.
 */
#include "view3d/CRessourceLoader.h"

#include <wx/icon.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "view3d/EmbeddedResources.h"
#include "model/WxUtf8.h"

namespace
{
// ASCII comparison without regard to case; resource names are plain ASCII.
bool sameNameNoCase(const char* a, const wxString& b)
{
    // Keeps the converted text alive while p points into it.
    const std::string utf8 = toUtf8(b);
    const char* p = utf8.c_str();
    for (; *a && *p; ++a, ++p)
    {
        char ca = *a, cb = *p;
        if (ca >= 'a' && ca <= 'z') ca = char(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z') cb = char(cb - 'a' + 'A');
        if (ca != cb)
            return false;
    }
    // Both names must end together; otherwise a name would also match its own prefix.
    return *a == 0 && *p == 0;
}
} // namespace

bool CRessourceLoader::loadResource(const wxString& name, const unsigned char** data, size_t* size) const
{
    // Cleared first, so a failed search leaves null and 0 behind. Either pointer may be null if
    // the caller does not want that value.
    if (data) *data = nullptr;
    if (size) *size = 0;
    if (name.empty())
        return false;
    // Linear search in table order: of two names that differ only in case, the first wins.
    for (size_t i = 0; i < g_embeddedResourceCount; ++i)
    {
        const EmbeddedResource& r = g_embeddedResources[i];
        if (r.name && sameNameNoCase(r.name, name))
        {
            if (data) *data = r.data;
            if (size) *size = r.size;
            return true;
        }
    }
    return false;
}

wxImage CRessourceLoader::decodePNG(const unsigned char* data, size_t size)
{
    if (!data || size == 0)
        return wxImage();
    // A broken picture must not pop up a log message; the caller just gets
    // an empty image.
    wxLogNull quiet;
    // Registered on first use only; wxImage takes ownership of the handler, so it is not deleted
    // here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // The stream reads the caller's bytes in place, so they must stay valid until LoadFile
    // returns.
    wxMemoryInputStream in(data, size);
    wxImage img;
    if (!img.LoadFile(in, wxBITMAP_TYPE_PNG) || !img.IsOk())
        return wxImage();
    return img;
}

wxBitmap CRessourceLoader::getBitmapFromMemory(const unsigned char* data, size_t size)
{
    wxImage img = decodePNG(data, size);
    if (!img.IsOk())
        return wxBitmap();
    // The wxLogNull inside decodePNG ended with that call, so the conversion to a bitmap needs its
    // own.
    wxLogNull quiet;
    return wxBitmap(img);
}

wxBitmap CRessourceLoader::getBitmap(const wxString& name) const
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    {
        wxLogNull quiet;
        if (!loadResource(name, &data, &size))
            return wxBitmap();
    }
    return getBitmapFromMemory(data, size);
}

wxImage CRessourceLoader::getImage(const wxString& name) const
{
    wxBitmap bmp = getBitmap(name);
    if (!bmp.IsOk())
        return wxImage();
    wxLogNull quiet;
    return bmp.ConvertToImage();
}

wxCursor CRessourceLoader::getCursor(const wxString& name) const
{
    wxImage img = getImage(name);
    if (!img.IsOk())
        return wxNullCursor;
    wxLogNull quiet;
    return wxCursor(img);
}

wxIconBundle CRessourceLoader::getIconBundle(const wxString& name) const
{
    wxIconBundle bundle;
    // A missing size is skipped, not an error. AddIcon replaces an icon of equal dimensions, so
    // for pictures of the same size the later name in this list wins.
    for (const wxString& n : {name + wxS("_16"), name + wxS("_24"), name + wxS("_32"), name, name + wxS("_48"), name + wxS("_64")})
    {
        wxBitmap bmp = getBitmap(n);
        if (!bmp.IsOk())
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(bmp);
        if (icon.IsOk())
            bundle.AddIcon(icon);
    }
    return bundle;
}
