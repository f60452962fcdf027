// The "cameras" group of the project file: the canvas's camera list, the
// active camera and the vertical exaggeration shared by all cameras.
#include "projectfile/CFileIO.h"

#include <cmath>

#include <wx/xml/xml.h>

#include "model/CVerticalExaggeration.h"
#include "projectfile/ProjectFileValues.h"
#include "view3d/COGLCamera.h"

using namespace ProjectFileValues;

namespace
{
// Turns the canvas's cameras into XML and back. Perspective cameras are stored as field of view,
// eye and target, other types as side, zoom and pan, so writing and reading both branch on the
// camera type. Reading builds a fresh list, then checks the active index and the shared
// exaggeration against it before handing them out.
void addXYZ(wxXmlNode* parent, const char* name, float x, float y, float z)
{
    wxXmlNode* n = addElement(parent, name);
    addAttr(n, "x", formatReal(x, 2));
    addAttr(n, "y", formatReal(y, 2));
    addAttr(n, "z", formatReal(z, 2));
}

// Works in place: the caller loads x, y and z with the values to keep if an attribute gives no
// number.
void readXYZ(const wxXmlNode* n, float& x, float& y, float& z)
{
    attrReal(n, "x", x);
    attrReal(n, "y", y);
    attrReal(n, "z", z);
}
} // namespace

// The returned node has no parent yet; writeCanvasGroups hands it to the document root, which then
// owns it.
wxXmlNode* CFileIO::writeCameras(const std::vector<COGLCamera>& cameras, int activeIndex, double vertExagg)
{
    wxXmlNode* root = addElement(nullptr, "cameras");
    for (const COGLCamera& cam : cameras)
    {
        wxXmlNode* c = addElement(root, "camera");
        addAttr(c, "name", cam.name);
        addAttr(c, "ID", formatInt(cam.type));
        if (cam.type == COGLCamera::Perspective)
        {
            addAttr(c, "stereo", formatBit(cam.anaglyph));
            addAttr(c, "fov", formatReal(cam.fov, 2));
            addXYZ(c, "position", cam.eye.x, cam.eye.y, cam.eye.z);
            addXYZ(c, "target", cam.target.x, cam.target.y, cam.target.z);
        }
        else
        {
            addAttr(c, "dir", formatBit(cam.firstSide));
            addAttr(c, "stereo", formatBit(cam.anaglyph));
            addAttr(c, "zoom", formatReal(cam.zoom, 4));
            addXYZ(c, "offset", cam.pan.x, cam.pan.y, cam.pan.z);
        }
    }
    addAttr(root, "activeCamera", formatInt(activeIndex));
    addAttr(root, "vertExagg", formatReal(vertExagg, 2));
    return root;
}

void CFileIO::readCameras(const wxXmlNode* node, int width, int height, std::vector<COGLCamera>& cameras,
                          int& activeIndex, float& vertExagg)
{
    cameras.clear();
    for (const wxXmlNode* c = firstElement(node); c; c = nextElement(c))
    {
        COGLCamera cam(width, height);
        cam.name = attr(c, "name");
        // Must come before the branch below, since the type decides which attributes and child
        // elements are looked at.
        attrInt(c, "ID", cam.type);
        attrBit(c, "stereo", cam.anaglyph);
        if (cam.type == COGLCamera::Perspective)
        {
            float fov = cam.fov;
            // A field of view must open the frustum: anything outside
            // (0, 180) keeps the default.
            if (attrReal(c, "fov", fov) && fov > 0.0f && fov < 180.0f)
                cam.fov = fov;
            for (const wxXmlNode* p = firstElement(c); p; p = nextElement(p))
            {
                float x = 0.0f, y = 0.0f, z = 0.0f;
                if (isNamed(p, "position"))
                {
                    // Preloads the current eye, so an element with just an x attribute moves x and
                    // leaves y and z alone.
                    cam.getEye(x, y, z);
                    readXYZ(p, x, y, z);
                    cam.setEye(x, y, z);
                }
                else if (isNamed(p, "target"))
                {
                    cam.getTarget(x, y, z);
                    readXYZ(p, x, y, z);
                    cam.setTarget(x, y, z);
                }
            }
        }
        else
        {
            attrBit(c, "dir", cam.firstSide);
            attrReal(c, "zoom", cam.zoom);
            for (const wxXmlNode* p = firstElement(c); p; p = nextElement(p))
                if (isNamed(p, "offset"))
                    readXYZ(p, cam.pan.x, cam.pan.y, cam.pan.z);
        }
        cameras.push_back(cam);
    }

    // The index must fall inside the list just read: with three cameras, 2 is kept, while 3 or -1
    // becomes 0. An empty list also gives 0, which names no camera, so the caller has to check for
    // that case.
    int index = 0;
    if (!attrInt(node, "activeCamera", index) || index < 0 || index >= static_cast<int>(cameras.size()))
        index = 0;
    activeIndex = index;

    // A factor that is absent or not accepted becomes 1. The loop below runs after the list is
    // complete so that the same factor reaches each camera.
    float factor = 1.0f;
    if (!attrReal(node, "vertExagg", factor) || !CVerticalExaggeration::accepts(factor))
        factor = 1.0f;
    vertExagg = factor;
    for (COGLCamera& cam : cameras)
        cam.exaggeration = factor;
}
