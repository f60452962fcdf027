#pragma once

#include <wx/treebase.h>

class CBorehole;
class CCrossSection;
class CGrid;
class CTriangleLayer;
class CTriangleMesh;

// One object the export dialog offers, as payload of its tree item and of
// its export-list entry: exactly one of the five pointers is set. It does
// not own the object; the tree owns its items' payloads and deletes them
// with the items.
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
    // On a tree item: which of the dialog's offered objects it shows.
    int offer = -1;
};
