// The project's grids: import through the scene container and look-up.
#include <wx/string.h>

#include "model/AllocatorThresholds.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/WxUtf8.h"

int CProject::importGrid(const wxString& filePath)
{
    notify(ProjectEvent::of(ProjectEvent::Kind::Reading));
    const bool hadReference = referenceSet;
    const int index = objects.addGridFromFile(toUtf8(filePath));
    // The reader's and the upload's working memory goes back to the system.
    releaseFreeMemory();
    if (index < 0)
    {
        forgetReferenceOfFailedRead(hadReference);
        return index;
    }
    CGrid* grid = objects.getGrid(index);
    std::string gridName = grid->nameInFile;
    if (objects.makeUniqueGridName(gridName, index, 1))
        grid->name = grid->nameInFile = gridName;
    notify(ProjectEvent::of(ProjectEvent::Kind::Added, grid));
    notify(ProjectEvent::of(ProjectEvent::Kind::SceneBoxChanged));
    setModified(true);
    return index;
}

CGrid* CProject::findGridByName(const std::string& gridName) const
{
    for (CGrid* grid : objects.grids)
        if (grid->name == gridName)
            return grid;
    return nullptr;
}
