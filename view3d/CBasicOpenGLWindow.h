#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <wx/cursor.h>

#include "model/IDisplay.h"
#include "model/IProjectObserver.h"
#include "view3d/OGLIncludes.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLLighting.h"
#include "view3d/COGLPlatform.h"
#include "view3d/COGLShader.h"
#include "view3d/COGLTexture.h"
#include "view3d/CRessourceLoader.h"

class CBoundingBox;
class CConfiguration;
class CCoordSysGrid;
class CFCSGizmo;
class COGLStereoCamera;
class COGLTextRenderer;
class CStandardCoordSysGizmo;
class CCrossSection;
class CObjects;
class orvex_viewerFrame;

// The 3D view: an OpenGL canvas that owns the one GL context of the program,
// the seven shader programs every drawable selects by number, the camera
// list (the active camera kept as an index) and the one-colour line and
// point textures. It draws only when something asked for a frame (input on
// the canvas, a command anywhere in the program, a change of the scene's GL
// objects or cameras, an expose or a resize); requests made before the event
// loop next idles coalesce into one frame, so an idle window draws nothing.
// It is the scene model's
// display (IDisplay): the model makes, draws and frees its GL objects through
// it. Program and pass numbers are IDisplay's.
//
// Its code is split by concern:
//   CBasicOpenGLWindow.cpp         construction, context, GL set-up, colours, events
//   CBasicOpenGLWindowShaders.cpp  the programs and the matrices uploaded to them
//   CBasicOpenGLWindowRender.cpp   frames and scene passes
//   CBasicOpenGLWindowCameras.cpp  the camera list and depth ranges
//   CBasicOpenGLWindowInput.cpp    mouse modes, cursors, mouse and key navigation
//   CBasicOpenGLWindowViewCommands.cpp  camera commands, exaggeration,
//                                  explosion, centring and fitting, lights
//   CBasicOpenGLWindowDisplay.cpp  the IDisplay calls of the scene model: GL
//                                  objects of its drawables, pass matrices
// The main frame and the panes are reached through pointers that stay null
// until they exist; every call through them is skipped while null.
// The camera-changed event of the 3D canvas (see notifyCameraChanged).
wxDECLARE_EVENT(EVT_CAMERA_CHANGED, wxCommandEvent);

// A gesture in the 3D view that a pane acts on: a scene point picked (with
// the borehole it lies on, -1 for none, and whether it only follows the
// mouse), or a value the view took (a light's index in GetInt, an
// exaggeration in value). Raised on the canvas; panes bind to it there.
class CCanvasGestureEvent : public wxCommandEvent
{
public:
    explicit CCanvasGestureEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new CCanvasGestureEvent(*this); }

    glm::vec3 point{0.0f};
    int borehole = -1;
    bool preview = false;
    double value = 0.0;
};
// A click in the top view in the borehole pick mode (4): the top of the
// borehole being made.
wxDECLARE_EVENT(EVT_BOREHOLE_POSITION_PICKED, CCanvasGestureEvent);
// A click (or, as a preview, the mouse moving) in the top view in the
// section pick mode (5): a point of the section being drawn.
wxDECLARE_EVENT(EVT_SECTION_POINT_PICKED, CCanvasGestureEvent);
// The section pick mode ended: the preview point goes.
wxDECLARE_EVENT(EVT_SECTION_PREVIEW_REMOVED, CCanvasGestureEvent);
// A light was selected in the view (its index in GetInt()).
wxDECLARE_EVENT(EVT_LIGHT_SELECTED, CCanvasGestureEvent);
// The view took a vertical exaggeration set elsewhere (a loaded project).
wxDECLARE_EVENT(EVT_EXAGGERATION_TAKEN, CCanvasGestureEvent);
// The marker colour of the highlighted section unit changed.
wxDECLARE_EVENT(EVT_SECTION_UNIT_HIGHLIGHTED, CCanvasGestureEvent);

class CBasicOpenGLWindow : public wxGLCanvas, public IDisplay, public IProjectObserver
{
public:
    // Render modes written by the main window.
    enum RenderMode
    {
        RENDER_POINTS = 1,
        RENDER_LINES = 2,
        RENDER_FACES = 3,
        RENDER_POINTS_LINES = 12,
        RENDER_FACES_LINES = 32
    };

    // Created with the canvas attributes shared by every canvas of the
    // program (COGLPlatform::canvasAttributes).
    CBasicOpenGLWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    ~CBasicOpenGLWindow() override;

    // Creates the context (3.2 core, legacy as fallback), makes it current on
    // this canvas (realising it first, so the frame need not be shown yet)
    // and starts GLEW. True when a context is current on this window.
    bool createContext();
    // true: the context becomes current here and the active camera's viewport
    // is applied; false: no context is current (another canvas takes it).
    void makeCurrent(bool attach);
    // GL set-up once the context exists: programs, default cameras, GL state,
    // background and the line and point colour textures.
    void initGL();
    // Marks the programs unbuilt: each is compiled and linked on its
    // first getShader (the context current then), so the start-up builds
    // only the programs the first frame draws with.
    void initShaders();
    // The four default cameras; camera 0 (perspective) becomes active.
    void initCameras();

    void updateCulling();
    void updateBackgroundColour();
    void updateLineColourTexture();
    void updatePointColourTexture();
    // Background, line and point textures, tracking-marker colour (GL parts
    // only with a context), then the section viewer's tree highlight.
    void updateColours();
    // Applies the stored canvas size to every camera as a size event does,
    // and asks for a frame.
    void resizeCameras();

    // One frame of the active camera, then the buffer swap.
    void render();
    // The first frame, drawn as soon as the start-up has wired the view to
    // its window: the canvas is shown and the context is current on it.
    // The first paint draws again at once, for a window that the window
    // manager maps only later (what was drawn before is then not seen).
    void renderFirstFrame();
    // Whether the first frame is drawn or may be drawn now (links).
    bool firstFrameMayShow() const;
    // Draws one frame of the active camera that is not shown, while the
    // canvas is not yet on the screen: the renderer makes the machine code
    // of its programs and states on their first draw, which the first frame
    // shown then need not wait for.
    void prepareFirstFrame();
    // Asks for one frame when the event loop next idles; every request made
    // before then is served by that one frame. Requests made while a frame
    // is being drawn are dropped (that frame shows the change already).
    void requestRedraw();
    // As an observer of the project the view draws what the project holds
    // after every change; a new scene box or an opened project also sets the
    // cameras' depth ranges anew and raises the camera-changed event, so
    // the camera panes show the cameras as they are now. An emptied project
    // resets the coordinate grid and the stereo camera to a fresh start's.
    void projectChanged(const ProjectEvent& event) override;
    // Whether a requested frame has not been drawn yet.
    bool isRedrawPending() const { return m_redrawPending; }
    // The scene passes and overlays of one image.
    void renderScene(COGLCamera& camera, GLenum drawBuffer);
    // The line and point names of the section being edited, in a top or
    // bottom view only; leaves the depth test passing always.
    void renderEditedCrossSection(COGLCamera& camera);

    void useShader(int program) override;
    void unuseShader(int program) override;
    // The program of that number; null outside 600-610.
    COGLShader* getShader(int program);
    // Uploads the matrices of the camera that draws into the program (which
    // must be current).
    void setCameraMatrices(int program, bool allowStereo) override;
    void setShaderMatrices(int program, const glm::mat4& mvpOrProjection, const glm::mat4& modelView,
                           const glm::mat4& unused, const glm::mat4& view, const glm::mat3& normal);
    void setFlatShaderMVP(const glm::mat4& mvp);
    void setFlatShaderCameraMVP();
    // Every camera's depth range from the size of the scene.
    void updateDepthRanges() override;
    // Centre of the scene box (origin of the GL frame); 0 without a scene.
    glm::vec3 getSceneCentre() const override;

    // The camera the view draws with: the off-screen camera while an image
    // is rendered, else the active element of the camera list; null when
    // the list is empty.
    COGLCamera* getActiveCamera();
    // Position of the active camera in the list (0 for an empty list).
    int getActiveCameraIndex() const;
    // Makes camera i active; an index outside the list changes nothing.
    bool setActiveCameraIndex(int index);
    std::vector<COGLCamera>& getCameras() { return m_cameras; }
    // While set, this camera (not in the list) is the active camera.
    void setCameraOverride(COGLCamera* camera) { m_cameraOverride = camera; }

    bool isGLReady() const { return m_glReady; }
    bool isCoreContext() const { return m_isCore; }
    wxGLContext* getContext() const { return m_context; }
    int getCanvasWidth() const { return m_width; }
    int getCanvasHeight() const { return m_height; }
    GLuint getLineColourTexture() const { return m_lineColourTexture.getTexture(); }
    GLuint getPointColourTexture() const { return m_pointColourTexture.getTexture(); }
    // Frames drawn so far (rendering that reached the buffer swap).
    unsigned long getFrameCount() const { return m_frameCount; }

    // Overlays (CBasicOpenGLWindowOverlays.cpp): text renderer, axis gizmo,
    // tracking markers, coordinate grid and the anaglyph stereo camera.
    void initOverlays();
    void releaseOverlays();
    void resizeStereoCamera(int width, int height);
    void drawTrackingMarkers(COGLCamera& camera);
    // The coordinate grid (with the eye of the image being drawn for an
    // anaglyph camera) and the axis gizmo.
    void drawGridAndGizmo(COGLCamera& camera, GLenum drawBuffer);
    void drawCameraLabel(COGLCamera& camera);
    // What a frame shows between the clear and the swap: the scene passes,
    // or for an anaglyph camera both eyes composed; then the camera label.
    void renderFrameContent(COGLCamera& camera);
    // The viewport, the cleared buffers and the frame's content, into the
    // draw buffer (no swap).
    void drawFrame(COGLCamera& camera);
    // Both eye images of an anaglyph camera into the stereo frame buffer, at
    // the camera's size; the composition follows separately.
    void renderAnaglyph(COGLCamera& camera, GLenum leftBuffer, GLenum rightBuffer);
    COGLTextRenderer* getTextRenderer() const { return m_textRenderer; }
    COGLStereoCamera* getStereoCamera() const { return m_stereoCamera; }
    CStandardCoordSysGizmo* getAxisGizmo() const { return m_axisGizmo; }
    CCoordSysGrid* getCoordSysGrid() const { return m_coordGrid; }
    CFCSGizmo* getTrackingMarkers() const { return m_trackingMarkers; }
    // Camera i of the list into a PNG file of the given size
    // (CBasicOpenGLWindowImage.cpp). Sizes the driver cannot take are
    // refused with a message. Answers whether the file was written.
    bool renderToImage(int cameraIndex, int width, int height, const wxString& fileName, bool transparent);

    // cursor when there is no such picture.
    wxCursor cursorFromPicture(const wxString& name) const;

    // --- Mouse and keys (CBasicOpenGLWindowInput.cpp) ---
    // 0 none, 1 examine, 2 walk, 3 set the camera target, 4 place a
    // borehole, 5 pick cross-section points. Selecting the current mode
    // again leaves it (mode 0); 4 and 5 need a top camera.
    void setMouseMode(int mode);
    // Name of the cursor last applied for the mouse mode: "arrow", "cross"
    // or the picture's name ("MOUSE_HAND", "MOUSE_ROT", "MOUSE_WALK").
    const wxString& getCursorName() const { return m_cursorName; }
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    // --- Cameras, lights and view commands (CBasicOpenGLWindowViewCommands.cpp) ---
    std::vector<std::string> getCameraNames() const;
    // Index -1 or past the end does nothing. With updatePanes the main
    // window refills its camera choice, then the camera refresh.
    void selectCamera(int index, bool updatePanes);
    void updateCameraChoice();
    // Never deletes the last camera; an index outside the list does nothing.
    void deleteCamera(int index);
    // Makes the name unique among the cameras ("top" -> "top001"); answers
    // the counter, 0 when the name was free.
    int makeUniqueCameraName(wxString& name) const;
    // True when a top camera is active or exists (made active with select).
    bool selectTopCamera(bool select);
    void setVerticalExaggeration(float value, bool updatePane);
    // Exaggeration of camera 0; 0 without cameras.
    float getVerticalExaggeration() const;
    // explosion value = position x the setting exploVal.
    void setExplosionFromSlider(int position);
    // The slider position of the current explosion value.
    int getExplosionSliderPosition() const;
    // Centring and fitting; a null camera means the active camera.
    void centreOnPoint(const glm::vec3& point, COGLCamera* camera);
    void centreOnBox(const CBoundingBox& box, COGLCamera* camera);
    void centreOnScene(COGLCamera* camera);
    void fitToBox(const CBoundingBox& box, COGLCamera* camera);
    void fitToScene(COGLCamera* camera);
    // The panes follow the active camera, then every depth range is renewed.
    void cameraRefresh();
    // Raises EVT_CAMERA_CHANGED on this canvas: the active camera moved,
    // another one became active, or the list of cameras changed. Views that
    // follow the camera bind to it on the canvas (and Skip the event so the
    // others hear it too).
    void notifyCameraChanged();
    // The lighting with its default light (position (0, 5000, 0)).
    void initLighting();
    COGLLighting* getLighting() { return m_lighting.get(); }
    // Index -1, past the end, or updatePanes false do nothing; otherwise the
    // main window's light choice and the light editor show light i.
    void selectLight(int index, bool updatePanes);
    void removeLight(int index);
    // Points from the cross-section viewer, kept in GL coordinates.
    void setTrackedPoints(const std::vector<glm::vec3>& points);
    // The points of the tracking markers (GL coordinates); empty without them.
    const std::vector<glm::vec3>& getTrackedPoints() const;

    // --- The scene model's display (CBasicOpenGLWindowDisplay.cpp) ---
    // Contracts in model/IDisplay.h. makeContextCurrent realises the canvas
    // when needed and fails before createContext and initGL.
    bool makeContextCurrent() override;
    bool isContextCurrent() const override;
    float getExplosionValue() const override;
    void fitCamerasToScene() override;
    void fitCoordinateGrid(const CBoundingBox& box) override;
    void moveActiveCameraTo(const glm::vec3& d) override;
    void setViewMatrices(COGLCamera* camera) override;
    bool isTopView(COGLCamera* camera) const override;
    void setModelTranslation(COGLCamera* camera, const glm::vec3& t) override;
    void setLightUniforms(COGLCamera* camera) override;
    void setPerVertexColour(int program, bool perVertex) override;
    int facesProgram(const GLMeshHandles& gl, bool perVertex) override;
    // The program facesProgram answered last (0: none yet).
    int lastFacesProgram() const { return m_lastFacesProgram; }
    // Sets the lights of the faces pass (the camera of the last
    // setLightUniforms in this pass) into a build of program 608, 609 or
    // 610. Called in the faces pass, whose program 604 is in use again
    // afterwards.
    void lightFacesProgram(COGLShader& faces);
    void setDepthTest(DepthTest test) override;
    int fillPolygons() override;
    void restorePolygonMode(int mode) override;
    bool smoothLines(bool on) override;
    void generateBuffers(GLMeshHandles& gl, bool withNormals) override;
    UploadResult uploadBuffers(GLMeshHandles& gl, const std::vector<float>& positions,
                               const std::vector<float>& attribute1, int attribute1Size,
                               const std::vector<float>* normals, const std::vector<unsigned int>& indices) override;
    UploadResult uploadCorners(GLMeshHandles& gl, std::size_t count, const CornerFill& fill,
                               const std::vector<unsigned int>& pointIndices) override;
    UploadResult uploadSharedSurface(GLMeshHandles& gl, std::size_t vertexCount, std::size_t triangleCount,
                                     const SharedFill& fill, const std::vector<unsigned int>& pointIndices) override;
    std::size_t maxSharedSurfaceVertices() const override;
    UploadResult uploadPlaneStrips(GLMeshHandles& gl, std::size_t vertexCount, std::size_t indexCount,
                                   const PlaneFill& fill) override;
    UploadResult uploadColourBytes(GLMeshHandles& gl, std::size_t count, const ColourFill& fill) override;
    UploadResult uploadAttribute(GLMeshHandles& gl, int location, int components,
                                 const std::vector<float>& data) override;
    bool fillColourTexture(GLMeshHandles& gl, unsigned char red, unsigned char green, unsigned char blue) override;
    void releaseBuffers(GLMeshHandles& gl) override;
    void releaseTexture(GLMeshHandles& gl) override;
    void drawElements(const GLMeshHandles& gl, Primitive primitive, unsigned int texture, int textureUnit, int first,
                      int count) override;
    void drawArrays(const GLMeshHandles& gl, Primitive primitive, unsigned int texture, int textureUnit, int first,
                    int count) override;
    glm::vec3 projectToWindow(COGLCamera* camera, const glm::vec3& point) const override;
    glm::ivec2 getCameraSize(COGLCamera* camera) const override;
    void getTextExtent(COGLTextRenderer* renderer, const std::string& text, int size, int& width,
                       int& lineOffset) override;
    PixelBox getTextBox(COGLTextRenderer* renderer, const std::string& text, int size) override;
    void renderText(COGLTextRenderer* renderer, COGLCamera* camera, const std::string& text, int x, int y, int size,
                    const unsigned char rgb[3]) override;

    // Links to the main window and the panes, set by the main window when
    // it links them to the canvas. An empty link is skipped.
    struct Links
    {
        // orvex_viewerFrame::FillCameraChoice / FillLightChoice.
        std::function<void(const std::vector<std::string>&, int)> fillCameraChoice;
        std::function<void(const std::vector<std::string>&, int)> fillLightChoice;
        // orvex_viewerFrame::ToggleFullScreen.
        std::function<void()> toggleFullScreen;
        // CObjects::pick (ray origin, direction, apply explosion, exaggeration):
        // moves the camera target to the picked point.
        std::function<void(const glm::vec3&, const glm::vec3&, bool, float)> pickScene;
        // Whether the window has the size it will keep, so that the first
        // frame may be drawn (a window manager may still be mapping and
        // sizing it); none: at once.
        std::function<bool()> firstFrameMayShow;
    };
    Links links;

    // Fields other parts of the program read and write directly.
    int renderMode = RENDER_FACES;
    CConfiguration* config = nullptr;
    CObjects* objects = nullptr;
    CCrossSection* editedCrossSection = nullptr;
    orvex_viewerFrame* frame = nullptr;
    float explosionValue = 100.0f;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int mouseMode = 0;
    int previousMouseMode = 0;
    wxCursor cursor;

    // Scene size the cameras use while there is no scene container.
    static constexpr float kDefaultSceneRadius = 1000.0f;

    // A colour setting such as "rgb(200,200,200)" as bytes; the fallback
    // when the setting is missing or does not read as a colour. Shared with
    // the side canvases, which read the same settings.
    static bool parseColour(const wxString& text, unsigned char rgb[3]);
    static void colourSetting(const wxString* text, const wxString& fallback, unsigned char rgb[3]);

protected:
    void OnIdle(wxIdleEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    // Raises a gesture event of the type on this canvas (handlers bound on
    // the canvas run before it returns).
    void raiseGesture(wxEventType type, const glm::vec3& point = glm::vec3(0.0f), int borehole = -1,
                      bool preview = false, double value = 0.0, int index = 0);
    // Settings the canvas reads, with the defaults used while it has none.
    wxString shaderFolder() const;
    // The camera whose matrices a program receives.
    COGLCamera* matrixCamera(int program, bool allowStereo);
    float pointSizeInScene(COGLCamera& camera);
    float sceneRadius() const;
    // Hands one pass to the scene container.
    void drawObjects(COGLCamera& camera, int texture, int pass);
    // Before an upload of a surface into the record: a frame is asked for
    // and the record holds nothing drawable until the upload succeeds.
    // False when the record lacks its vertex array (or, withNormals, its
    // normal buffer).
    bool beginUpload(GLMeshHandles& gl, bool withNormals);
    void releaseGL();

    CRessourceLoader m_resources;  // the cursor pictures
    // The builds of the shared-vertex faces programs (609, 610) that leave
    // out inputs a draw does not need. Every value a triangle hands to its
    // fragments costs the rasteriser set-up work per triangle, which on a
    // surface of millions of small triangles is most of the frame: without
    // per-vertex colours the colour is left out, without point lights the
    // eye position, and the edges alone need nothing but the edge distance.
    // Records that store no normals (grids) are drawn by builds of 610 that
    // take each triangle's normal from its plane.
    enum ProgramVariant : unsigned
    {
        VARIANT_FULL = 0,
        VARIANT_NO_VERTEX_COLOUR = 1,
        VARIANT_NO_EYE_POSITION = 2,
        VARIANT_LINES_ONLY = 4,
        VARIANT_PLANE_NORMAL = 8,
        VARIANT_COUNT = 16
    };
    static constexpr int kProgramCount = PROGRAM_PLANE_NORMALS - PROGRAM_TEXT + 1;
    // The build of the program a draw with these inputs takes.
    unsigned facesVariant(int program, bool perVertex, bool planeNormals) const;
    COGLShader m_shaders[kProgramCount][VARIANT_COUNT];     // programs 600..611, index = number - 600
    bool m_shaderBuilt[kProgramCount][VARIANT_COUNT] = {}; // compiled (or tried) since initShaders
    // The build getShader answers: the full one, but for 609 and 610 the
    // one the last facesProgram chose (the draw under way takes it).
    unsigned m_variant[kProgramCount] = {};
    COGLCamera* m_lightsCamera = nullptr; // lit the faces pass being drawn
    int m_lastFacesProgram = 0;
    void buildShader(int index, unsigned variant);
    COGLTexture m_lineColourTexture;
    COGLTexture m_pointColourTexture;
    std::vector<COGLCamera> m_cameras;
    int m_activeCamera = 0;
    COGLCamera* m_cameraOverride = nullptr;
    int m_width = 1;
    int m_height = 1;
    bool m_glReady = false;
    bool m_isCore = false;
    unsigned long m_frameCount = 0;
    // prepareFirstFrame drew a frame unseen: the first frame shown is quick.
    bool m_firstFramePrepared = false;
    // A frame was asked for and not drawn yet; true at first, so the first
    // idle moment after the GL set-up shows the view.
    bool m_redrawPending = true;
    bool m_rendering = false;
    // Asks this canvas for a frame after every command event of the program
    // (menus, tools, pane controls, dialogs) and when a modal dialog closes:
    // whatever a command changes is shown once, without each command having
    // to ask.
    class CommandRedrawFilter;
    std::unique_ptr<CommandRedrawFilter> m_commandFilter;
    wxGLContext* m_context = nullptr;
    // Overlays, owned; created by initOverlays.
    COGLTextRenderer* m_textRenderer = nullptr;
    CStandardCoordSysGizmo* m_axisGizmo = nullptr;
    CFCSGizmo* m_trackingMarkers = nullptr;
    CCoordSysGrid* m_coordGrid = nullptr;
    COGLStereoCamera* m_stereoCamera = nullptr;

    // Cursor name of a mouse mode; the current one for an unknown mode.
    wxString cursorNameForMode(int mode) const;
    // Makes the named cursor current and applies it to the window.
    void applyCursor(const wxString& name);
    void updateCursor(const wxMouseEvent& event);
    // Point under the mouse in a top view (the orthographic picking ray's
    // origin); false without a top camera.
    bool topViewPoint(int mouseX, int mouseY, glm::vec3& point);
    void pickCameraTarget(int mouseX, int mouseY);
    void bindInputEvents();

    std::unique_ptr<COGLLighting> m_lighting;
    wxString m_cursorName;
};
