#pragma once

#include <wx/treebase.h>

class CBorehole;
class CCrossSection;
class CGrid;
class CTriangleLayer;
class CTriangleMesh;

// Payload of one item of the export dialog's object tree: exactly one of the
// five pointers is set. It does not own the object; the tree owns the
// payload and deletes it with its item.
class ExpListItemData : public wxTreeItemData
{
public:
    ExpListItemData() = default;
    ~ExpListItemData() override = default;

    CGrid* grid = nullptr;
    CTriangleMesh* mesh = nullptr;
    CTriangleLayer* layer = nullptr;
    CCrossSection* crossSection = nullptr;
    CBorehole* borehole = nullptr;
};
