// The "lights" group of the project file: every light of the canvas's
// lighting with its switches, attenuation, position, target and colours.
#include "projectfile/CFileIO.h"

#include <wx/xml/xml.h>

#include "model/ObjectName.h"
#include "projectfile/ProjectFileValues.h"
#include "model/WxUtf8.h"

using namespace ProjectFileValues;

namespace
{
// The fourth component is dropped here and readVec puts 1 in its place, so (2, 3, 4, 0) comes back
// from a save and load as (2, 3, 4, 1).
void addVec(wxXmlNode* parent, const char* name, const glm::vec4& v)
{
    addPointElement(parent, name, glm::vec3(v));
}

// The three stored components; the fourth becomes 1.
void readVec(const wxXmlNode* n, glm::vec4& v)
{
    // Starting from the present value means that a component readPointAttrs leaves alone keeps
    // what the light already had.
    glm::vec3 p(v);
    readPointAttrs(n, p);
    v = glm::vec4(p, 1.0f);
}
} // namespace

// The group is built without a parent, so the caller has to attach it to a document or delete it.
wxXmlNode* CFileIO::writeLights(const std::vector<ProjectLight>& lights)
{
    wxXmlNode* root = addElement(nullptr, "lights");
    for (const ProjectLight& l : lights)
    {
        wxXmlNode* n = addElement(root, "light");
        addAttr(n, "name", toWx(l.name));
        addAttr(n, "active", formatBit(l.active));
        addAttr(n, "directional", formatBit(l.directional));
        addAttr(n, "multiplier", formatReal(l.multiplier, 3));
        addAttr(n, "constatt", formatReal(l.constAtt, 3));
        addAttr(n, "linatt", formatReal(l.linAtt, 3));
        addAttr(n, "quadatt", formatReal(l.quadAtt, 3));
        addVec(n, "position", l.position);
        addVec(n, "target", l.target);
        addVec(n, "diffuse", l.diffuse);
        addVec(n, "ambient", l.ambient);
    }
    return root;
}

// Replaces the list: each child element becomes one light, whatever its name, in file order.
void CFileIO::readLights(const wxXmlNode* node, std::vector<ProjectLight>& lights)
{
    lights.clear();
    for (const wxXmlNode* n = firstElement(node); n; n = nextElement(n))
    {
        // A new light for each record, so a missing attribute leaves that member as constructed
        // and not as the previous light had it.
        ProjectLight l;
        // Without this test a record lacking a name would overwrite the one the light was
        // constructed with.
        if (n->HasAttribute(wxS("name")))
            l.name = cutObjectName(attrUtf8(n, "name"));
        attrBit(n, "active", l.active);
        attrBit(n, "directional", l.directional);
        attrReal(n, "multiplier", l.multiplier);
        attrReal(n, "constatt", l.constAtt);
        attrReal(n, "linatt", l.linAtt);
        attrReal(n, "quadatt", l.quadAtt);
        // Matched by name, so the order of the children is free and unknown ones are skipped.
        for (const wxXmlNode* c = firstElement(n); c; c = nextElement(c))
        {
            if (isNamed(c, "position"))
                readVec(c, l.position);
            else if (isNamed(c, "target"))
                readVec(c, l.target);
            else if (isNamed(c, "diffuse"))
                readVec(c, l.diffuse);
            else if (isNamed(c, "ambient"))
                readVec(c, l.ambient);
        }
        lights.push_back(l);
    }
}
