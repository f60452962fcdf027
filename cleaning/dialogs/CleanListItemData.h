#pragma once

#include <wx/treebase.h>

class CGrid;
class CTriangleLayer;
class CTriangleMesh;

// Payload of an item of the cleaning selection dialog's tree: exactly one of
// the three pointers is set. It does not own the object it points at.
class CleanListItemData : public wxTreeItemData
{
public:
    CleanListItemData() = default;
    ~CleanListItemData() override = default;

    CGrid* grid = nullptr;
    CTriangleMesh* mesh = nullptr;
    CTriangleLayer* layer = nullptr;
};
