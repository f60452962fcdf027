// The eight toolbars of the main frame: their tools, pictures, tooltips and
// labels, and the camera and light choices.
#include "app/orvex_viewerFrame.h"

#include <wx/intl.h>

#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CRessourceLoader.h"
#include "views/CToolBar.h"
#include "model/WxUtf8.h"

// Static, so the free helper addTool can fetch pictures without a frame at hand. The loader lives
// only for this call, and the bitmap goes back by value, so the caller has no loader to keep
// alive.
wxBitmap orvex_viewerFrame::LoadPicture(const wxString& name)
{
    CRessourceLoader loader;
    return loader.getBitmap(name);
}

namespace
{
// A push tool with a picture, a label and a tooltip (no long help).
void addTool(wxAuiToolBar* bar, long id, const wxString& label, const char* picture, const wxString& tooltip)
{
    // A null picture name gives an empty bitmap instead of a lookup, so a tool without a picture
    // can be added too.
    wxBitmap bmp = picture ? orvex_viewerFrame::LoadPicture(toWx(picture)) : wxBitmap();
    // With no disabled bitmap given, the toolbar derives a greyed one from the picture.
    // wxITEM_NORMAL makes a push tool that holds no checked state: a lasting state has to be shown
    // in another way, as the coordinate system bar does by its pictures.
    bar->AddTool(id, label, bmp, wxNullBitmap, wxITEM_NORMAL, tooltip, wxEmptyString, nullptr);
}

// The small font of the two toolbar choices.
wxFont choiceFont()
{
    return wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                  wxFONTENCODING_DEFAULT);
}
} // namespace

// Builds the bar with the camera list and keeps the label and the choice in members; the bar
// itself is only returned. FillCameraChoice uses the choice and m_cameraSwitchToolbar without a
// null check, so both must be set before it is first called. The label and the choice are children
// of the bar and are destroyed with it.
wxAuiToolBar* orvex_viewerFrame::BuildCameraSwitchToolbar()
{
    auto* bar = new CToolBar(this, ID_CAMERASWITCHTOOLBAR, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE);
    m_cameraLabel = new wxStaticText(bar, ID_STATICTEXT1, _("Cameras"), wxDefaultPosition, wxDefaultSize,
                                     wxTRANSPARENT_WINDOW, wxS("ID_STATICTEXT1"));
    m_cameraChoice = new wxChoice(bar, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                  wxDefaultValidator, wxS("ID_CHOICE1"));
    // The font is set before AddControl, because the bar takes the control's minimum size when it
    // is added.
    m_cameraChoice->SetFont(choiceFont());
    bar->AddControl(m_cameraLabel, _("Item label"));
    bar->AddControl(m_cameraChoice, _("Item label"));
    addTool(bar, ID_PREVCAMERATOOL, _("Item label"), "BUTT_ARR_LEFT", wxEmptyString);
    addTool(bar, ID_NEXTCAMERATOOL, _("Item label"), "BUTT_ARR_RIGHT", wxEmptyString);
    bar->AddSeparator();
    addTool(bar, ID_CREATECAMERATOOL, _("createCam"), "BUTT_CAM_PLUS", _("Create new camera"));
    addTool(bar, ID_DELETECAMERATOOL, _("delCamera"), "BUTT_CAM_MINUS", _("Delete camera"));
    bar->AddSeparator();
    addTool(bar, ID_SETCAMERATARGETTOOL, _("camFocus"), "BUTT_TAR_SET", _("Set camera target"));
    bar->AddSeparator();
    addTool(bar, ID_CAMERAPROPERTIESTOOL, _("Cam properties"), "BUTT_SETT", _("Camera properties"));
    // Realize measures and lays out what was added so far, so it stays behind the last tool; a
    // tool added later would need another call.
    bar->Realize();
    return bar;
}

// The tools are push tools, so the bar does not itself show which way of drawing is in use.
wxAuiToolBar* orvex_viewerFrame::BuildGeomViewToolbar()
{
    auto* bar = new CToolBar(this, ID_GEOMVIEWTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    addTool(bar, ID_POINTSTOOL, _("VertexView"), "BUTT_POINT_ONLY_RENDER", _("Points"));
    addTool(bar, ID_POINTSLINESTOOL, _("VertexLineView"), "BUTT_POINT_LINE_RENDER", _("Points and lines"));
    addTool(bar, ID_LINESTOOL, _("LineView"), "BUTT_LINE_ONLY_RENDER", _("Lines"));
    addTool(bar, ID_LINESFACESTOOL, _("LineFaceView"), "BUTT_FACE_LINE_RENDER", _("Lines and faces"));
    addTool(bar, ID_FACESTOOL, _("FaceView"), "BUTT_FACE_ONLY_RENDER", _("Faces"));
    bar->AddSeparator();
    addTool(bar, ID_NORMALSTOOL, _("NormalRender"), "BUTT_NORMAL_RENDER", _("Show normals"));
    bar->Realize();
    return bar;
}

wxAuiToolBar* orvex_viewerFrame::BuildCameraToolsToolbar()
{
    auto* bar = new CToolBar(this, ID_CAMERATOOLSTOOLBAR, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE);
    // One label serves all seven tools, as the default style draws pictures without text; the user
    // tells them apart by picture and tooltip, the program by id.
    const wxString label = _("Item label");
    addTool(bar, ID_EXAMINETOOL, label, "BUTT_HAND", _("Examine"));
    addTool(bar, ID_WALKTOOL, label, "BUTT_EXAMINE", _("Walk though"));
    bar->AddSeparator();
    addTool(bar, ID_CENTERSELTOOL, label, "BUTT_CENTER_SEL", _("Center on selection"));
    addTool(bar, ID_CENTERALLTOOL, label, "BUTT_CENTER_ALL", _("Center all"));
    bar->AddSeparator();
    addTool(bar, ID_ZOOMSELTOOL, label, "BUTT_ZOOM_EXTEND_SEL", _("Zoom extend selection"));
    addTool(bar, ID_ZOOMALLTOOL, label, "BUTT_ZOOM_EXTEND_ALL", _("Zoom extend all"));
    bar->AddSeparator();
    addTool(bar, ID_CAMERAPOSITIONTOOL, label, "BUTT_CAM_MOVE", _("Set camera position and target"));
    bar->Realize();
    return bar;
}

// Built like the camera bar, with its own ids, and with the same arrow, plus, minus and settings
// pictures: changing one of these pictures changes both bars. FillLightChoice needs m_lightChoice
// and m_lightSourceToolbar set first.
wxAuiToolBar* orvex_viewerFrame::BuildLightSourceToolbar()
{
    auto* bar = new CToolBar(this, ID_LIGHTSOURCETOOLBAR, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE);
    m_lightLabel = new wxStaticText(bar, ID_STATICTEXT2, _("Light sources"), wxDefaultPosition, wxDefaultSize,
                                    wxTRANSPARENT_WINDOW, wxS("ID_STATICTEXT2"));
    m_lightChoice = new wxChoice(bar, ID_CHOICE2, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                 wxDefaultValidator, wxS("ID_CHOICE2"));
    m_lightChoice->SetFont(choiceFont());
    bar->AddControl(m_lightLabel, _("Item label"));
    bar->AddControl(m_lightChoice, _("Item label"));
    addTool(bar, ID_PREVLIGHTTOOL, _("Item label"), "BUTT_ARR_LEFT", wxEmptyString);
    addTool(bar, ID_NEXTLIGHTTOOL, _("Item label"), "BUTT_ARR_RIGHT", wxEmptyString);
    bar->AddSeparator();
    addTool(bar, ID_CREATELIGHTTOOL, _("Item label"), "BUTT_CAM_PLUS", _("Create new light source"));
    addTool(bar, ID_DELETELIGHTTOOL, _("Item label"), "BUTT_CAM_MINUS", _("Delete light source"));
    bar->AddSeparator();
    addTool(bar, ID_LIGHTPROPERTIESTOOL, _("Light properties"), "BUTT_SETT", _("Light source properties"));
    bar->Realize();
    return bar;
}

wxAuiToolBar* orvex_viewerFrame::BuildRenderToolbar()
{
    auto* bar = new CToolBar(this, ID_RENDERTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    addTool(bar, ID_RENDERTOOL, _("Item label"), "BUTT_RENDER", _("Render scene to a file"));
    addTool(bar, ID_QUICKSHOTTOOL, _("Item label"), "BUTT_RENDER_QUICK", _("Quickshot"));
    bar->Realize();
    return bar;
}

wxAuiToolBar* orvex_viewerFrame::BuildCreationToolbar()
{
    auto* bar = new CToolBar(this, ID_CREATIONTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    addTool(bar, ID_CREATEBOREHOLETOOL, _("Item label"), "BUTT_CREATE_BOREHOLE", _("Create a virtual borehole"));
    addTool(bar, ID_CREATECROSSSECTIONTOOL, _("Item label"), "BUTT_CREATE_CROSSSEC",
            _("Create a virtual cross section"));
    bar->Realize();
    return bar;
}

// The frame calls UpdateCoordSysToolbar again after a project was opened or a file imported, so
// the pictures given here are only a starting state.
wxAuiToolBar* orvex_viewerFrame::BuildCoordSysToolbar()
{
    auto* bar = new CToolBar(this, ID_COORDSYSTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    // The first two tools show the grid's state (UpdateCoordSysToolbar);
    // they start with the pictures of a hidden grid, which are as large as
    // the others, so the bar is laid out once at its final size.
    addTool(bar, ID_SHOWCOORDSYSTOOL, wxEmptyString, "SCS_RENDER_GRID_P", _("Show/hide coordinate system"));
    addTool(bar, ID_SHOWCOORDINATESTOOL, _("Item label"), "SCS_RENDER_GRID_FONT_P", _("Show/hide coordinates"));
    addTool(bar, ID_COORDSYSSETTINGSTOOL, _("Item label"), "BUTT_SETT", _("Coordinate system settings"));
    bar->Realize();
    return bar;
}

// The project commands behind these tools are shared with the menu: Save asks for a name only
// while the project was never saved, Save as asks each time.
wxAuiToolBar* orvex_viewerFrame::BuildStdToolbar()
{
    auto* bar = new CToolBar(this, ID_STDTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    addTool(bar, ID_EMPTYPROJECTTOOL, _("Item label"), "BUTT_EMPTY_PROJ", _("Empty project"));
    addTool(bar, ID_OPENPROJECTTOOL, _("Item label"), "BUTT_OPEN_PROJ", _("Open project"));
    addTool(bar, ID_SAVEPROJECTTOOL, _("Item label"), "BUTT_SAVE_PROJ", _("Save project"));
    addTool(bar, ID_SAVEPROJECTASTOOL, _("Item label"), "BUTT_SAVE_PROJ_AS", _("Save project as"));
    bar->Realize();
    return bar;
}

// Replaces the whole list, then selects the entry at index. The index may be out of date, for
// instance after a camera was deleted.
void orvex_viewerFrame::FillCameraChoice(const std::vector<std::string>& names, int index)
{
    m_cameraChoice->Clear();
    for (const std::string& n : names)
        m_cameraChoice->Append(toWx(n));
    // With no names there is nothing to select: the canvas keeps the index it had, and only the
    // arrows are brought in line with the empty list.
    if (m_cameraChoice->GetCount() == 0)
    {
        ApplyArrowRule(m_cameraSwitchToolbar, m_cameraChoice, ID_PREVCAMERATOOL, ID_NEXTCAMERATOOL);
        return;
    }
    // An index outside the list falls back to the first entry: with two names, 1 stays 1, while 2
    // and -1 become 0. The cast keeps the comparison signed.
    if (index < 0 || index >= static_cast<int>(m_cameraChoice->GetCount()))
        index = 0;
    m_cameraChoice->SetSelection(index);
    // SetSelection raises no event, so the canvas is told here, with the corrected index. The list
    // may also be filled while there is no canvas.
    if (m_canvas)
        m_canvas->setActiveCameraIndex(index);
    // Runs after the selection is final, since it is handed the choice.
    ApplyArrowRule(m_cameraSwitchToolbar, m_cameraChoice, ID_PREVCAMERATOOL, ID_NEXTCAMERATOOL);
    // The arrows are drawn by the bar and are not windows of their own, so a changed state shows
    // once the bar is repainted.
    m_cameraSwitchToolbar->Refresh();
}

// Works as FillCameraChoice does, with the same fallback to 0, but does not tell the canvas which
// light was selected.
void orvex_viewerFrame::FillLightChoice(const std::vector<std::string>& names, int index)
{
    m_lightChoice->Clear();
    for (const std::string& n : names)
        m_lightChoice->Append(toWx(n));
    // Returns before SetSelection, as index 0 would not exist in an empty list.
    if (m_lightChoice->GetCount() == 0)
    {
        ApplyArrowRule(m_lightSourceToolbar, m_lightChoice, ID_PREVLIGHTTOOL, ID_NEXTLIGHTTOOL);
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_lightChoice->GetCount()))
        index = 0;
    m_lightChoice->SetSelection(index);
    ApplyArrowRule(m_lightSourceToolbar, m_lightChoice, ID_PREVLIGHTTOOL, ID_NEXTLIGHTTOOL);
    m_lightSourceToolbar->Refresh();
}

// The bundle is returned by value and so outlives the local loader.
wxIconBundle orvex_viewerFrame::LoadIcon()
{
    CRessourceLoader loader;
    return loader.getIconBundle(_("aaaa_logo"));
}
