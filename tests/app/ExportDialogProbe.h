#pragma once
// Answers the export dialog when a command opens it and records what the
// command set it up with: its mode, its formats, its project and the items of
// its tree.

#include <string>
#include <vector>

#include "../support/ModalAnswerer.h"
#include "exchange/dialogs/CExportDlg.h"
#include "model/WxUtf8.h"

struct ExportDialogProbe
{
    ExportDialogProbe()
    {
        answers.setHandler([this](wxDialog* dialog) {
            auto* d = dynamic_cast<CExportDlg*>(dialog);
            if (!d)
                return int(wxID_NONE);
            ++opened;
            surfaceMode = d->m_surfaceMode && !d->m_crossSectionMode && !d->m_boreholeMode;
            sectionMode = d->m_crossSectionMode && !d->m_surfaceMode && !d->m_boreholeMode;
            boreholeMode = d->m_boreholeMode && !d->m_surfaceMode && !d->m_crossSectionMode;
            lineFormats = d->m_csvCheck->IsShown() && !d->m_surferCheck->IsShown() && !d->m_esriCheck->IsShown();
            project = d->m_project;
            roots.clear();
            children = 0;
            wxTreeItemIdValue cookie;
            const wxTreeItemId root = d->m_objTree->GetRootItem();
            for (wxTreeItemId r = d->m_objTree->GetFirstChild(root, cookie); r.IsOk();
                 r = d->m_objTree->GetNextChild(root, cookie))
            {
                roots.push_back(toUtf8(d->m_objTree->GetItemText(r)));
                children += d->m_objTree->GetChildrenCount(r, false);
            }
            return -1;
        });
    }

    ModalAnswerer answers;
    int opened = 0;
    // Exactly that one mode flag is set.
    bool surfaceMode = false;
    bool sectionMode = false;
    bool boreholeMode = false;
    // "CSV" offered and the grid formats hidden.
    bool lineFormats = false;
    const CProject* project = nullptr;
    // Texts of the root's items and the number of their children.
    std::vector<std::string> roots;
    size_t children = 0;
};
