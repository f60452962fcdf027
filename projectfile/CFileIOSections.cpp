// "cross_sections": every cross section of the scene with its flags, colour,
// view in the section viewer, boxes, planes, line points and unit flags; its
// units live in its own ".csf" file in the data folder's "CrossSections".
#include "projectfile/CFileIO.h"
#include "projectfile/ProjectSnapshot.h"

#include "model/files/RegularFile.h"

#include <memory>
#include <new>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "projectfile/CompanionFiles.h"
#include "model/ObjectName.h"
#include "projectfile/ProjectFileValues.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/CProgress.h"
#include "model/MemoryAllowance.h"
#include "model/WxUtf8.h"

using namespace ProjectFileValues;

namespace
{
// The vertical offset is folded into the y values, so the file holds final heights and no offset
// of its own. With minimum.y 10, maximum.y 20 and an offset of 5, min_y is 15 and max_y is 25.
void addBox(wxXmlNode* parent, const char* name, const CBoundingBox& box)
{
    wxXmlNode* node = addElement(parent, name);
    const double o = box.verticalOffset;
    addAttr(node, "min_x", formatReal(box.minimum.x, 3));
    addAttr(node, "max_x", formatReal(box.maximum.x, 3));
    addAttr(node, "min_y", formatReal(box.minimum.y + o, 3));
    addAttr(node, "max_y", formatReal(box.maximum.y + o, 3));
    addAttr(node, "min_z", formatReal(box.minimum.z, 3));
    addAttr(node, "max_z", formatReal(box.maximum.z, 3));
}

// The counterpart of addBox: the y values read already contain the offset, so it is set to zero
// here. Left at 5, it would be added a second time by the next addBox. The box is updated last,
// when its corners and offset are final.
void readBox(const wxXmlNode* node, CBoundingBox& box)
{
    attrReal(node, "min_x", box.minimum.x);
    attrReal(node, "max_x", box.maximum.x);
    attrReal(node, "min_y", box.minimum.y);
    attrReal(node, "max_y", box.maximum.y);
    attrReal(node, "min_z", box.minimum.z);
    attrReal(node, "max_z", box.maximum.z);
    box.verticalOffset = 0.0;
    box.update();
}

void addVec(wxXmlNode* node, const char* x, const char* y, const char* z, const glm::vec3& v)
{
    addAttr(node, x, formatReal(v.x, 3));
    addAttr(node, y, formatReal(v.y, 3));
    addAttr(node, z, formatReal(v.z, 3));
}

// The attribute names must be the ones given to addVec for the same element, in the same order.
void readVec(const wxXmlNode* node, const char* x, const char* y, const char* z, glm::vec3& v)
{
    attrReal(node, x, v.x);
    attrReal(node, y, v.y);
    attrReal(node, z, v.z);
}

// Whether a flag attribute clears the flag: only the exact text "false".
bool isFalse(const wxXmlNode* node, const char* name) { return attrIs(node, name, "false"); }
} // namespace

// Drops the project file's last extension to get the data folder: for "/p/a.orvw" the result lies
// in "/p/a/CrossSections" and ends in ".csf". A project without a path gives an empty string.
std::string CFileIO::crossSectionFilePath(const CProject& project, const std::string& sectionName)
{
    return CompanionFiles::pathIn(CompanionFiles::dataFolderOf(project.path), CompanionFiles::Kind::CrossSection,
                                  sectionName);
}

// The stamps in files run parallel to the project's cross sections, one for each in the same
// order; they are indexed without a check, so a shorter list must not be passed. The group is made
// without a parent and returned for the caller to place.
wxXmlNode* CFileIO::writeCrossSections(const CProject& project, const std::vector<UnitFileStamp>& files)
{
    wxXmlNode* group = addElement(nullptr, "cross_sections");
    wxXmlNode* last = nullptr;
    size_t k = 0;
    for (CCrossSection* section : project.objects.crossSections)
    {
        // The node added last is handed back as the place for the next one, null for the first
        // section. This keeps the elements in the order of the sections, which readCrossSections
        // relies on to match them with their files.
        wxXmlNode* node = last = addElementAfter(group, last, "cross_section");
        addAttr(node, "name", toWx(section->name));
        addAttr(node, "active", formatFlag(section->active));
        addAttr(node, "render", formatFlag(section->render));
        // What its file holds (see writeBoreholes).
        if (files[k].known)
            addFileRecord(node, files[k].size, files[k].hash);
        ++k;

        wxXmlNode* font = addElement(node, "font");
        addAttr(font, "size", formatInt(section->fontSize));
        addAttr(font, "red", formatInt(section->colour[0]));
        addAttr(font, "green", formatInt(section->colour[1]));
        addAttr(font, "blue", formatInt(section->colour[2]));

        // The section's scale bar, with its view in the section viewer.
        node->AddChild(writeScaleBar(section->scaleBar));

        wxXmlNode* boxes = addElement(node, "bounding_boxes");
        addBox(boxes, "box2D", section->box2D);
        addBox(boxes, "box3D", section->box3D);

        // Planes, line points and units get an element only where there are some; the reader takes
        // a missing element as an empty list.
        if (!section->planes.empty())
        {
            wxXmlNode* planes = addElement(node, "planes");
            for (const auto& plane : section->planes)
            {
                wxXmlNode* p = addElement(planes, "plane");
                addAttr(p, "name", toWx(plane->name));
                addAttr(p, "render", formatFlag(plane->render));
                addVec(p, "A_x", "A_y", "A_z", plane->A);
                addVec(p, "B_x", "B_y", "B_z", plane->B);
                addVec(p, "C_x", "C_y", "C_z", plane->C);
                // The normal is stored beside the three points because the reader takes it back as
                // it stands.
                addVec(p, "N_x", "N_y", "N_z", plane->N);
            }
        }
        if (!section->linePoints.empty())
        {
            wxXmlNode* points = addElement(node, "line_points");
            for (const CLinePoint& lp : section->linePoints)
            {
                wxXmlNode* p = addElement(points, "point");
                addAttr(p, "name", toWx(lp.name));
                addVec(p, "p_x", "p_y", "p_z", glm::vec3(lp.x, lp.y, lp.z));
                addAttr(p, "bhIndex", formatInt(lp.bhIndex));
            }
        }
        if (!section->units.empty())
        {
            wxXmlNode* units = addElement(node, "units");
            // This k counts units and hides the section counter of the same name, which has
            // already moved on to the next section.
            for (size_t k = 0; k < section->units.size(); ++k)
            {
                wxXmlNode* u = addElement(units, "unit");
                // The reader does not use this index: it pairs flags with units by the order of
                // the elements, so they must be written in the order of the units.
                addAttr(u, "index", formatInt(static_cast<long long>(k)));
                addAttr(u, "render", formatFlag(section->units[k].render));
            }
        }
    }
    return group;
}

// Builds each section in two steps: first what the XML holds, then its units from the bytes of its
// companion file. Only a section that passes both is handed to the project; any other is dropped
// with a warning and the loop goes on.
void CFileIO::readCrossSections(const wxXmlNode* group, CProject& project,
                                const std::vector<ProjectSnapshot::Companion>& files, MemoryAllowance& memory)
{
    CProgress::Task progress("");
    size_t index = 0;
    const std::vector<std::string> names = ProjectSnapshot::storedNames(group);
    const size_t count = names.size();
    for (const wxXmlNode* node = firstElement(group); node; node = nextElement(node))
    {
        // The position among all elements picks both the name and the companion file. It advances
        // for sections left out too, so those after them still get their own file.
        const size_t k = index;
        CProgress::report(index++, count);
        auto section = std::make_unique<CCrossSection>();
        section->canvas = m_canvas;
        section->container = &project.objects;
        section->createBuffers();
        section->name = names[k];
        section->active = !isFalse(node, "active");
        section->render = !isFalse(node, "render");

        // The flags are read before the units exist, as these come from the companion file further
        // down; they wait here until parse has made the units.
        std::vector<bool> unitFlags;
        for (const wxXmlNode* c = firstElement(node); c; c = nextElement(c))
        {
            if (isNamed(c, "font"))
            {
                attrInt(c, "size", section->fontSize);
                // Starts from the section's present colour, which the attributes then replace. The
                // casts below drop a fraction, so a red of 127.9 becomes 127.
                double rgb[3] = {static_cast<double>(section->colour[0]), static_cast<double>(section->colour[1]),
                                 static_cast<double>(section->colour[2])};
                attrReal(c, "red", rgb[0]);
                attrReal(c, "green", rgb[1]);
                attrReal(c, "blue", rgb[2]);
                section->setColour(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
            }
            else if (isNamed(c, "scalebar"))
                readScaleBar(c, section->scaleBar);
            else if (isNamed(c, "bounding_boxes"))
            {
                for (const wxXmlNode* b = firstElement(c); b; b = nextElement(b))
                {
                    if (isNamed(b, "box2D"))
                        readBox(b, section->box2D);
                    else if (isNamed(b, "box3D"))
                        readBox(b, section->box3D);
                    else
                        break;
                }
            }
            else if (isNamed(c, "planes"))
            {
                for (const wxXmlNode* p = firstElement(c); p; p = nextElement(p))
                {
                    glm::vec3 a(0.0f), b(0.0f), cc(0.0f), n(0.0f);
                    readVec(p, "A_x", "A_y", "A_z", a);
                    readVec(p, "B_x", "B_y", "B_z", b);
                    readVec(p, "C_x", "C_y", "C_z", cc);
                    readVec(p, "N_x", "N_y", "N_z", n);
                    // The constructor knows only A and B, so C and the normal have to be set after
                    // it.
                    auto plane = std::make_unique<CPlane>(a, b);
                    // The stored points and normal, not computed again.
                    plane->C = cc;
                    plane->N = n;
                    plane->name = cutObjectName(attrUtf8(p, "name"));
                    plane->render = !isFalse(p, "render");
                    // Gives the plane away, so its name and flag must be set before this.
                    section->addPlane(std::move(plane));
                }
            }
            else if (isNamed(c, "line_points"))
            {
                for (const wxXmlNode* p = firstElement(c); p; p = nextElement(p))
                {
                    CLinePoint lp;
                    glm::vec3 v(0.0f);
                    readVec(p, "p_x", "p_y", "p_z", v);
                    lp.x = v.x;
                    lp.y = v.y;
                    lp.z = v.z;
                    int index = -1;
                    // An index is taken only when the project has a borehole name for it, so the
                    // boreholes must be in the project before the cross sections are read.
                    // Otherwise the point keeps the bhIndex it was constructed with.
                    if (attrInt(p, "bhIndex", index) && project.objects.getBoreholeName(index))
                        lp.bhIndex = index;
                    section->addLinePoint(lp);
                }
            }
            else if (isNamed(c, "units"))
            {
                for (const wxXmlNode* u = firstElement(c); u; u = nextElement(u))
                    unitFlags.push_back(!isFalse(u, "render"));
            }
        }
        // Labels and the line once, after all points.
        section->updateLine();

        // Without its units' file, or memory to hold it, the section is left
        // out, and the user told so.
        const auto leaveOut = [&section](const std::string& why) {
            wxLogWarning(wxS("The cross section \"%s\" is left out: %s."), toWx(section->name),
                         toWx(why));
            // Runs while the section still exists: each caller continues afterwards, and the
            // unique_ptr then destroys the section.
            section->releaseGL();
        };
        // The list of files may be shorter than that of the elements, so this comes before
        // files[k] is touched.
        if (k >= files.size())
        {
            leaveOut("its file was not read");
            continue;
        }
        const ProjectSnapshot::Companion& f = files[k];
        const std::string& file = f.found.file;
        // Two different failures: no file could be settled on, for which the search gives the
        // reason, or one was found but its reading failed, for which the reader gives it. The
        // bytes are dereferenced only past this point.
        if (file.empty() || !f.read)
        {
            leaveOut(file.empty() ? f.found.why : "its file \"" + file + "\" cannot be read: " + f.why);
            continue;
        }
        const std::string& bytes = *f.bytes;
        // Asks for the estimated size of the built units, not just that of the file, and does so
        // before parsing, so that a section too large is refused before its units are built. All
        // sections draw on the same allowance.
        if (!memory.take(ProjectSnapshot::builtBytes(bytes.size())))
        {
            leaveOut(ProjectSnapshot::whyUnheld(file, bytes.size(), memory.left()));
            continue;
        }
        // The estimate can still fall short, so running out of memory while parsing or making
        // buffers costs this section alone. Other exceptions are not caught here and leave the
        // function.
        try
        {
            CCrossSectionFile::parse(bytes, *section, project);
            section->unitFile = file;
            // The stamp describes the bytes just read, not what the project file recorded. Where
            // the two differ or the record is lost it is marked unconfirmed, which a later
            // successful commit clears.
            section->unitStamp = UnitFileStamp();
            section->unitStamp.known = true;
            section->unitStamp.size = bytes.size();
            section->unitStamp.hash = f.hash;
            // As a borehole's (readBoreholes).
            section->unitStamp.unconfirmed = f.differs || f.recordLost;
            for (size_t u = 0; u < section->units.size(); ++u)
            {
                // Units beyond the stored flags are shown: with three units and the single flag
                // false, the first is hidden and the other two are rendered. Surplus flags are
                // ignored.
                section->units[u].render = u < unitFlags.size() ? unitFlags[u] : true;
                section->createUnitBuffers(section->units[u]);
            }
        }
        catch (const std::bad_alloc&)
        {
            leaveOut(ProjectSnapshot::whyUnheld(file, bytes.size(), memory.left()));
            continue;
        }
        // Reached only once the units are built, so the file of a section left out is not entered
        // here.
        project.knownFiles[file] = section->unitStamp;
        // At most one warning per section; a difference from the record takes precedence over a
        // lost record.
        if (f.differs)
            ProjectSnapshot::warnNotAsRecorded("cross section", section->name, f);
        else if (f.recordLost)
            ProjectSnapshot::warnRecordLost("cross section", section->name, f, project.path);
        // Needs the units with their flags and buffers in place, so it follows the loop above.
        section->updateUnits();
        section->setupScaleBar();
        // Ownership passes to the project here; release keeps the unique_ptr from deleting the
        // section at the end of the pass.
        project.addCrossSection(section.release());
    }
}
