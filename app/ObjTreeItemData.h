#pragma once
#include <wx/treebase.h>

class CBorehole;
class CCrossSection;
class CGrid;
class CTriangleLayer;
class CTriangleMesh;

// Payload of an object item in the object tree: exactly one pointer is set.
// It points at an object of the scene and owns nothing.
class ObjTreeItemData : public wxTreeItemData
{
public:
    ObjTreeItemData() = default;
    ~ObjTreeItemData() override = default;

    CBorehole* borehole = nullptr;
    CCrossSection* crossSection = nullptr;
    CGrid* grid = nullptr;
    CTriangleMesh* mesh = nullptr;
    CTriangleLayer* layer = nullptr;
    bool isMesh = false;
};
