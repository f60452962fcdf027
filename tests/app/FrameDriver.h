#pragma once
// How tests reach the main window: through what a user reaches (menu and
// tool commands, the File menu's import, the panes and bars the docking
// manager holds, the toolbars' controls and the menu bar's items), found by
// their names and identifiers, never through the frame's members. A pane
// that is built when first needed is null until something built it.
#include <wx/aui/aui.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "../support/EventPump.h"
#include "app/CKeyHelpPanel.h"
#include "app/CObjectPanel.h"
#include "app/CStartDlg.h"
#include "app/orvex_viewerFrame.h"
#include "model/WxUtf8.h"

class FrameDriver
{
public:
    using F = orvex_viewerFrame;

    explicit FrameDriver(orvex_viewerFrame* frame) : m_frame(frame) {}

    // ----- what a user does -----
    // A menu item or tool, as a click sends it.
    void command(long id) const
    {
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        m_frame->ProcessWindowEvent(ev);
        pumpPending();
    }
    // File > Import of one file, with the dialog's two check boxes.
    int importFile(const wxString& path, bool flipYZ, bool correctNormals = false) const
    {
        const int index = m_frame->ImportFile(path, flipYZ, correctNormals);
        pumpPending();
        return index;
    }

    // ----- panes, by their names in the docking manager -----
    wxAuiManager* auiManager() const { return wxAuiManager::GetManager(m_frame->Canvas()); }
    template <class T>
    T* pane(const char* name) const
    {
        wxAuiManager* manager = auiManager();
        if (!manager)
            return nullptr;
        wxAuiPaneInfo& info = manager->GetPane(toWx(name));
        return info.IsOk() ? dynamic_cast<T*>(info.window) : nullptr;
    }
    CObjectPanel* objectPanel() const { return pane<CObjectPanel>("ObjectPane"); }
    CScalePanel* scalePanel() const { return pane<CScalePanel>("VertExaggPane"); }
    CExplosionPanel* explosionPanel() const { return pane<CExplosionPanel>("ExploToolbar"); }
    CStereoSettingsPanel* stereoPanel() const { return pane<CStereoSettingsPanel>("StereoSettToolbar"); }
    CClippingPanel* clippingPanel() const { return pane<CClippingPanel>("PaneName"); }
    CRenderOffscreenPanel* renderPanel() const { return pane<CRenderOffscreenPanel>("OffscreenRenderPane"); }
    CCreateBoreholePanel* createBoreholePanel() const { return pane<CCreateBoreholePanel>("CreateBoreholePane"); }
    CCreateCrossSectionPanel* createCrossSectionPanel() const
    {
        return pane<CCreateCrossSectionPanel>("CreateCSPane");
    }
    // Built when first needed.
    CSettingsPanel* settingsPanel() const { return pane<CSettingsPanel>("SettingsPane"); }
    CPositionEntryPanel* positionPanel() const { return pane<CPositionEntryPanel>("PositionPane"); }
    CCreateCamPanel* createCamPanel() const { return pane<CCreateCamPanel>("CamEditPane"); }
    CKeyHelpPanel* keyHelpPanel() const { return pane<CKeyHelpPanel>("HotKeyPane"); }
    CBoreholeViewWindow* boreholeView() const { return pane<CBoreholeViewWindow>("BoreholeViewPane"); }
    CCrossSecViewWindow* crossSecView() const { return pane<CCrossSecViewWindow>("CrossSecViewPane"); }

    // ----- toolbars and their controls, by identifier -----
    template <class T>
    T* window(long id) const
    {
        return dynamic_cast<T*>(m_frame->FindWindow(id));
    }
    wxAuiToolBar* cameraSwitchToolbar() const { return window<wxAuiToolBar>(F::ID_CAMERASWITCHTOOLBAR); }
    wxAuiToolBar* geomViewToolbar() const { return window<wxAuiToolBar>(F::ID_GEOMVIEWTOOLBAR); }
    wxAuiToolBar* cameraToolsToolbar() const { return window<wxAuiToolBar>(F::ID_CAMERATOOLSTOOLBAR); }
    wxAuiToolBar* lightSourceToolbar() const { return window<wxAuiToolBar>(F::ID_LIGHTSOURCETOOLBAR); }
    wxAuiToolBar* renderToolbar() const { return window<wxAuiToolBar>(F::ID_RENDERTOOLBAR); }
    wxAuiToolBar* creationToolbar() const { return window<wxAuiToolBar>(F::ID_CREATIONTOOLBAR); }
    wxAuiToolBar* coordSysToolbar() const { return window<wxAuiToolBar>(F::ID_COORDSYSTOOLBAR); }
    wxAuiToolBar* stdToolbar() const { return window<wxAuiToolBar>(F::ID_STDTOOLBAR); }
    wxChoice* cameraChoice() const { return window<wxChoice>(F::ID_CHOICE1); }
    wxChoice* lightChoice() const { return window<wxChoice>(F::ID_CHOICE2); }
    wxStaticText* cameraLabel() const { return window<wxStaticText>(F::ID_STATICTEXT1); }
    wxStaticText* lightLabel() const { return window<wxStaticText>(F::ID_STATICTEXT2); }

    // ----- the menu bar -----
    wxMenuItem* menuItem(long id) const
    {
        wxMenuBar* bar = m_frame->GetMenuBar();
        return bar ? bar->FindItem(static_cast<int>(id)) : nullptr;
    }
    wxMenu* subMenu(long id) const
    {
        wxMenuItem* item = menuItem(id);
        return item ? item->GetSubMenu() : nullptr;
    }
    wxMenu* recentProjectsMenu() const { return subMenu(F::ID_RECENTPROJECTSITEM); }
    wxMenu* recentImportMenu() const { return subMenu(F::ID_RECENTIMPORTITEM); }
    wxMenu* windowsMenu() const { return subMenu(F::ID_WINDOWSITEM); }
    wxMenu* toolbarsMenu() const { return subMenu(F::ID_TOOLBARSITEM); }
    wxMenuItem* objectManagerItem() const { return menuItem(F::ID_OBJECTMANAGERITEM); }
    wxMenuItem* explosionItem() const { return menuItem(F::ID_EXPLOSIONITEM); }
    wxMenuItem* stereoItem() const { return menuItem(F::ID_STEREOITEM); }
    wxMenuItem* projectToolbarItem() const { return menuItem(F::ID_PROJECTTOOLBARITEM); }
    wxMenuItem* cameraToolbarItem() const { return menuItem(F::ID_CAMERATOOLBARITEM); }
    wxMenuItem* coordSysToolbarItem() const { return menuItem(F::ID_COORDSYSTOOLBARITEM); }
    wxMenuItem* renderModeToolbarItem() const { return menuItem(F::ID_RENDERMODETOOLBARITEM); }
    wxMenuItem* clippingToolbarItem() const { return menuItem(F::ID_CLIPPINGTOOLBARITEM); }
    wxMenuItem* clearProjectHistoryItem() const { return menuItem(F::ID_CLEARPROJECTHISTORYITEM); }

    // The start dialog (a window of its own over the frame).
    CStartDlg* startDlg() const
    {
        for (wxWindow* child : m_frame->GetChildren())
            if (auto* dialog = dynamic_cast<CStartDlg*>(child))
                return dialog;
        return nullptr;
    }

private:
    orvex_viewerFrame* m_frame;
};

inline FrameDriver drive(orvex_viewerFrame* frame) { return FrameDriver(frame); }
