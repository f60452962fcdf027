// Whole-document pieces of the project file: the docking layouts, the data
// folder and the safe write of the finished document.
#include "projectfile/CFileIO.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "projectfile/ProjectFileValues.h"

using namespace ProjectFileValues;

wxXmlNode* CFileIO::writePerspectives(const wxString& main, const wxString& borehole, const wxString& section)
{
    wxXmlNode* root = addElement(nullptr, "perspectives");
    addAttr(addElement(root, "main"), "data", main);
    addAttr(addElement(root, "borehole_view"), "data", borehole);
    addAttr(addElement(root, "crsec_view"), "data", section);
    return root;
}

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
    const wxFileName fn(path);
    wxString folder = fn.GetPath();
    if (!folder.empty())
        folder += wxFileName::GetPathSeparator();
    return folder + fn.GetName();
}

namespace
{
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool CFileIO::writeDocument(const wxXmlDocument& doc, const wxString& path)
{
    wxMemoryOutputStream mem;
    if (!doc.Save(mem, 2) || !mem.IsOk())
        return false;
    const size_t size = static_cast<size_t>(mem.GetLength());
    std::string bytes(size, '\0');
    if (size > 0)
        mem.CopyTo(&bytes[0], size);

    const wxFileName target(path);
    wxString folder = target.GetPath();
    if (folder.empty())
        folder = ".";
    const std::string targetPath = path.utf8_string();

    // A fresh temporary file beside the target, so the final rename stays
    // within one file system and replaces the old file in one step.
    std::string tmpPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        tmpPath = (folder + "/." + target.GetFullName()).utf8_string() + ".tmp" + std::to_string(::getpid()) +
                  "_" + std::to_string(attempt);
        fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = writeAll(fd, bytes.data(), bytes.size());
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(tmpPath.c_str(), targetPath.c_str()) == 0;
    if (!ok)
        ::unlink(tmpPath.c_str());
    return ok;
}
