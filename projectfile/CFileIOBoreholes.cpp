// The "boreholes" group of the project file and the boreholes' own files.
// The project file keeps each borehole's settings, position and scale bar;
// its units live in its ".bhf" file in the data folder's "Boreholes" folder,
// which the writer of the group writes and the reader reads back.
#include "projectfile/CFileIO.h"
#include "projectfile/ProjectSnapshot.h"

#include <algorithm>
#include <memory>
#include <new>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/CScaleBar.h"
#include "model/files/RegularFile.h"
#include "projectfile/CompanionFiles.h"
#include "model/ObjectName.h"
#include "projectfile/ProjectFileValues.h"
#include "model/CProgress.h"
#include "model/MemoryAllowance.h"
#include "model/WxUtf8.h"

using namespace ProjectFileValues;

namespace
{
void addIntColour(wxXmlNode* parent, const char* name, const int rgb[3])
{
    wxXmlNode* n = addElement(parent, name);
    addAttr(n, "red", formatInt(rgb[0]));
    addAttr(n, "green", formatInt(rgb[1]));
    addAttr(n, "blue", formatInt(rgb[2]));
}

// A colour component stored as an integer; outside 0..255 it is clamped.
void readIntComponent(const wxXmlNode* n, const char* name, int& value)
{
    int v = 0;
    if (attrInt(n, name, v))
        value = std::max(0, std::min(255, v));
}
} // namespace

wxXmlNode* CFileIO::writeScaleBar(const CScaleBar& bar)
{
    wxXmlNode* n = addElement(nullptr, "scalebar");
    addAttr(n, "stepSize", formatInt(bar.stepSize));
    addAttr(n, "stepSignSize", formatInt(bar.stepSignSize));
    addAttr(n, "stepSizeHor", formatInt(bar.stepSizeHor));
    addAttr(n, "stepSignSizeHor", formatInt(bar.stepSignSizeHor));
    addAttr(n, "stepLineLength", formatReal(bar.stepLineLength, 2));
    addAttr(n, "stepSignLineLength", formatReal(bar.stepSignLineLength, 2));
    addAttr(n, "fontSize", formatInt(bar.fontSize));
    addIntColour(n, "lineColour", bar.lineColour);
    addIntColour(n, "fontColour", bar.fontColour);
    wxXmlNode* cam = addElement(n, "camSettings");
    addAttr(cam, "off_x", formatReal(bar.viewOffset.x, 3));
    addAttr(cam, "off_y", formatReal(bar.viewOffset.y, 3));
    addAttr(cam, "off_z", formatReal(bar.viewOffset.z, 3));
    addAttr(cam, "zoomFak", formatReal(bar.viewZoom, 3));
    addAttr(cam, "scaleY", formatReal(bar.viewScaleY, 3));
    return n;
}

void CFileIO::readScaleBar(const wxXmlNode* node, CScaleBar& bar)
{
    attrInt(node, "stepSize", bar.stepSize);
    attrInt(node, "stepSignSize", bar.stepSignSize);
    attrInt(node, "stepSizeHor", bar.stepSizeHor);
    attrInt(node, "stepSignSizeHor", bar.stepSignSizeHor);
    attrReal(node, "stepLineLength", bar.stepLineLength);
    attrReal(node, "stepSignLineLength", bar.stepSignLineLength);
    attrInt(node, "fontSize", bar.fontSize);
    for (const wxXmlNode* c = firstElement(node); c; c = nextElement(c))
    {
        if (isNamed(c, "camSettings"))
        {
            attrReal(c, "off_x", bar.viewOffset.x);
            attrReal(c, "off_y", bar.viewOffset.y);
            attrReal(c, "off_z", bar.viewOffset.z);
            attrReal(c, "zoomFak", bar.viewZoom);
            attrReal(c, "scaleY", bar.viewScaleY);
            continue;
        }
        int rgb[3] = {0, 0, 0};
        readIntComponent(c, "red", rgb[0]);
        readIntComponent(c, "green", rgb[1]);
        readIntComponent(c, "blue", rgb[2]);
        if (isNamed(c, "lineColour"))
            std::copy(rgb, rgb + 3, bar.lineColour);
        else if (isNamed(c, "fontColour"))
            std::copy(rgb, rgb + 3, bar.fontColour);
    }
}

wxXmlNode* CFileIO::writeBoreholes(const CProject& project, const std::vector<UnitFileStamp>& files)
{
    wxXmlNode* group = addElement(nullptr, "boreholes");
    wxXmlNode* last = nullptr;
    size_t k = 0;
    for (CBorehole* b : project.objects.boreholes)
    {
        wxXmlNode* n = last = addElementAfter(group, last, "borehole");
        addAttr(n, "name", toWx(b->name));
        addAttr(n, "dipdir", formatReal(b->dipdir, 2));
        addAttr(n, "dipangle", formatReal(b->dipangle, 2));
        addAttr(n, "depth", formatReal(b->depth, 2));
        addAttr(n, "layOrient", formatInt(b->layOrient));
        addAttr(n, "render", formatFlag(b->render));
        // Whether the position's elevation is the start the user gave; a
        // file without it is read as boreholes that begin on their top
        // surface (a kept start is still drilled from on "Change").
        addAttr(n, "startGiven", formatFlag(b->startGiven));
        // What its file holds, so that an open tells a file replaced while
        // it was read from the one this save left.
        if (files[k].known)
            addFileRecord(n, files[k].size, files[k].hash);
        ++k;
        // The start to the last float step, so that a borehole drilled again
        // after opening begins where it began before (a start given between
        // two surfaces lies as close to a surface as the user typed it).
        addExactPointElement(n, "position", b->position);
        addPointElement(n, "direction", b->direction);
        n->AddChild(writeScaleBar(b->scaleBar));
    }
    return group;
}

void CFileIO::readBoreholes(const wxXmlNode* node, CProject& project,
                            const std::vector<ProjectSnapshot::Companion>& files, MemoryAllowance& memory)
{
    CProgress::Task progress("");
    size_t index = 0;
    const std::vector<std::string> names = ProjectSnapshot::storedNames(node);
    const size_t count = names.size();
    for (const wxXmlNode* n = firstElement(node); n; n = nextElement(n))
    {
        const size_t k = index;
        CProgress::report(index++, count);
        auto b = std::make_unique<CBorehole>();
        b->name = names[k];
        attrReal(n, "dipdir", b->dipdir);
        attrReal(n, "dipangle", b->dipangle);
        attrReal(n, "depth", b->depth);
        attrInt(n, "layOrient", b->layOrient);
        b->render = attrIs(n, "render", "true");
        b->startGiven = attrIs(n, "startGiven", "true");
        for (const wxXmlNode* c = firstElement(n); c; c = nextElement(c))
        {
            if (isNamed(c, "scalebar"))
                readScaleBar(c, b->scaleBar);
            else if (isNamed(c, "position"))
                readPointAttrs(c, b->position);
            else if (isNamed(c, "direction"))
                readPointAttrs(c, b->direction);
        }
        // A borehole whose file is missing, unreadable or too large to be
        // held is left out, and the user told so.
        const auto leaveOut = [&b](const std::string& why) {
            wxLogWarning(wxS("The borehole \"%s\" is left out: %s."), toWx(b->name), toWx(why));
        };
        if (k >= files.size())
        {
            leaveOut("its file was not read");
            continue;
        }
        const ProjectSnapshot::Companion& f = files[k];
        if (f.found.file.empty() || !f.read)
        {
            leaveOut(f.found.file.empty() ? f.found.why : "its file \"" + f.found.file + "\" cannot be read: " + f.why);
            continue;
        }
        const std::string& bytes = *f.bytes;
        if (!memory.take(ProjectSnapshot::builtBytes(bytes.size())))
        {
            leaveOut(ProjectSnapshot::whyUnheld(f.found.file, bytes.size(), memory.left()));
            continue;
        }
        try
        {
            applyBoreholeFile(f.found.file, bytes, f.hash, project, *b);
            // A file that holds other bytes than the project file records,
            // or whose record is lost, may have been changed by another
            // program: a save asks before it keeps the borehole so.
            b->unitStamp.unconfirmed = f.differs || f.recordLost;
            project.knownFiles[b->unitFile] = b->unitStamp;
            // The stored direction is replaced by the one of the angles.
            b->updateDirection();
            b->canvas = project.objects.canvas;
            b->createBuffers();
            b->createGeometry();
            b->setupScaleBar();
        }
        catch (const std::bad_alloc&)
        {
            b->deleteBuffers();
            leaveOut(ProjectSnapshot::whyUnheld(f.found.file, bytes.size(), memory.left()));
            continue;
        }
        if (f.differs)
            ProjectSnapshot::warnNotAsRecorded("borehole", b->name, f);
        else if (f.recordLost)
            ProjectSnapshot::warnRecordLost("borehole", b->name, f, project.path);
        project.addBorehole(b.release());
    }
}

bool CFileIO::saveBorehole(const wxString& path, CBorehole& borehole)
{
    // The path must name the borehole's own file in a "Boreholes" folder.
    const wxFileName file(path);
    const std::string folder = toUtf8(file.GetPath());
    const wxArrayString dirs = wxFileName::DirName(file.GetPath()).GetDirs();
    if (dirs.empty() || dirs.Last() != wxS("Boreholes") ||
        BoreholeFile::filePath(folder, borehole.name) != toUtf8(path))
        return false;
    return BoreholeFile::write(folder, borehole);
}

bool CFileIO::loadBorehole(const CProject& project, CBorehole& borehole)
{
    std::string why;
    return readBoreholeFile(CompanionFiles::find(project, CompanionFiles::Kind::Borehole, borehole.name), project,
                            borehole, why);
}

bool CFileIO::readBoreholeFile(const CompanionFiles::Found& found, const CProject& project, CBorehole& borehole,
                               std::string& reason)
{
    const std::string& file = found.file;
    if (file.empty())
    {
        reason = found.why;
        return false;
    }
    std::string bytes, why;
    if (!RegularFile::read(file, bytes, why, static_cast<std::size_t>(CompanionFiles::kFileLimit)))
    {
        reason = "its file \"" + file + "\" cannot be read: " + why;
        return false;
    }
    applyBoreholeFile(file, bytes, RegularFile::hashBytes(bytes.data(), bytes.size()), project, borehole);
    return true;
}

void CFileIO::applyBoreholeFile(const std::string& file, const std::string& bytes, std::uint64_t hash,
                                const CProject& project, CBorehole& borehole)
{
    BoreholeFile::parse(bytes.data(), bytes.size(), project, borehole);
    borehole.modified = false;
    borehole.unitFile = file;
    borehole.unitStamp = UnitFileStamp();
    borehole.unitStamp.known = true;
    borehole.unitStamp.size = bytes.size();
    borehole.unitStamp.hash = hash;
}

