// Whole-document pieces of the project file: the docking layouts, the data
// folder and the safe write of the finished document.
#include "projectfile/CFileIO.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "model/files/RegularFile.h"
#include "projectfile/CompanionFiles.h"
#include "projectfile/ProjectFileValues.h"
#include "model/WxUtf8.h"

using namespace ProjectFileValues;

// Stores and restores the three docking layouts, derives a project's data folder and saves the
// finished document. Saving has two stages: documentBytes builds the whole text in memory, and
// writeDocument passes it to the atomic file write, so a document that cannot be built never
// reaches the target file.
wxXmlNode* CFileIO::writePerspectives(const wxString& main, const wxString& borehole, const wxString& section)
{
    wxXmlNode* root = addElement(nullptr, "perspectives");
    addAttr(addElement(root, "main"), "data", main);
    addAttr(addElement(root, "borehole_view"), "data", borehole);
    addAttr(addElement(root, "crsec_view"), "data", section);
    return root;
}

// All or nothing: the layouts are gathered in locals, and if one is absent or empty the caller's
// three strings stay untouched. If an element occurs twice, the later one counts.
bool CFileIO::readPerspectives(const wxXmlNode* node, wxString& main, wxString& borehole, wxString& section)
{
    wxString m, b, s;
    for (const wxXmlNode* c = firstElement(node); c; c = nextElement(c))
    {
        if (isNamed(c, "main"))
            m = attr(c, "data");
        else if (isNamed(c, "borehole_view"))
            b = attr(c, "data");
        else if (isNamed(c, "crsec_view"))
            s = attr(c, "data");
    }
    if (m.empty() || b.empty() || s.empty())
        return false;
    main = m;
    borehole = b;
    section = s;
    return true;
}

wxString CFileIO::dataFolderOf(const wxString& path)
{
    // The same folder in which an open finds the companion files.
    return toWx(CompanionFiles::dataFolderOf(toUtf8(path)));
}

// On failure bytes keeps its former content; reason may be null.
bool CFileIO::documentBytes(const wxXmlDocument& doc, std::string& bytes, wxString* reason)
{
    wxMemoryOutputStream mem;
    if (!doc.Save(mem, 2) || !mem.IsOk())
    {
        if (reason)
            *reason = wxS("the document could not be built");
        return false;
    }
    const size_t size = static_cast<size_t>(mem.GetLength());
    // CopyTo fills existing storage, so the string must have its full size first.
    bytes.assign(size, '\0');
    if (size > 0)
        mem.CopyTo(&bytes[0], size);
    return true;
}

bool CFileIO::writeDocument(const wxXmlDocument& doc, const wxString& path, wxString* reason)
{
    std::string bytes;
    if (!documentBytes(doc, bytes, reason))
        return false;
    // The writer's text needs its own variable, since the caller may have passed no reason.
    std::string why;
    if (RegularFile::writeAtomically(toUtf8(path), bytes, why))
        return true;
    if (reason)
        *reason = toWx(why);
    return false;
}
