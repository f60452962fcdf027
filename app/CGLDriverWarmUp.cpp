#include "app/CGLDriverWarmUp.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include "model/CStartupTrace.h"

namespace
{
std::thread g_loader;
// The thread's own connection, kept open (with its context) until finish.
std::atomic<Display*> g_display{nullptr};
GLXContext g_context = nullptr;
std::chrono::steady_clock::time_point g_ended;
bool g_toolkitGLDisabled = false;
bool g_threadsReady = false;
XErrorHandler g_previousErrorHandler = nullptr;

// An error on the thread's own connection (a driver without the context
// asked for) ends the warming, never the program, whatever handler the
// toolkit installs later (it ignores connections it did not open).
int ignoreWarmUpErrors(Display* display, XErrorEvent* error)
{
    if (display == g_display.load())
        return 0;
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

// Whether the space-separated extension list holds the name.
bool hasExtension(const char* list, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

template <typename Function>
Function glFunction(const char* name)
{
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The first shader a process compiles and the first draw it makes pay for
// the driver's one-time set-up (with software rendering: its shading
// language's built-in functions, its code generator), whichever context
// they happen in; a context of the process's own that compiles a small
// program and draws a line and a triangle leaves only the view's own
// shaders to the view. The context lives until finish(): the built-ins are
// kept only while some context exists.
void warmFirstShaderAndDraw(Display* display)
{
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!hasExtension(extensions, "GLX_ARB_create_context") ||
        !hasExtension(extensions, "GLX_ARB_create_context_profile"))
        return;
    const auto createContext = glFunction<PFNGLXCREATECONTEXTATTRIBSARBPROC>("glXCreateContextAttribsARB");
    if (!createContext)
        return;
    static const int configAttributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    if (!configs)
        return;
    const GLXFBConfig config = count > 0 ? configs[0] : nullptr;
    XFree(configs);
    if (!config)
        return;
    static const int contextAttributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                            3,
                                            GLX_CONTEXT_MINOR_VERSION_ARB,
                                            2,
                                            GLX_CONTEXT_PROFILE_MASK_ARB,
                                            GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                                            None};
    GLXContext context = createContext(display, config, nullptr, True, contextAttributes);
    if (!context)
        return;
    g_context = context;
    static const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 8, GLX_PBUFFER_HEIGHT, 8, None};
    const GLXPbuffer pbuffer = glXCreatePbuffer(display, config, pbufferAttributes);
    XSync(display, False);
    if (!pbuffer || !glXMakeContextCurrent(display, pbuffer, pbuffer, context))
    {
        if (pbuffer)
            glXDestroyPbuffer(display, pbuffer);
        return;
    }
    const auto createShader = glFunction<PFNGLCREATESHADERPROC>("glCreateShader");
    const auto shaderSource = glFunction<PFNGLSHADERSOURCEPROC>("glShaderSource");
    const auto compileShader = glFunction<PFNGLCOMPILESHADERPROC>("glCompileShader");
    const auto createProgram = glFunction<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    const auto attachShader = glFunction<PFNGLATTACHSHADERPROC>("glAttachShader");
    const auto linkProgram = glFunction<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    const auto useProgram = glFunction<PFNGLUSEPROGRAMPROC>("glUseProgram");
    const auto genVertexArrays = glFunction<PFNGLGENVERTEXARRAYSPROC>("glGenVertexArrays");
    const auto bindVertexArray = glFunction<PFNGLBINDVERTEXARRAYPROC>("glBindVertexArray");
    const auto genBuffers = glFunction<PFNGLGENBUFFERSPROC>("glGenBuffers");
    const auto bindBuffer = glFunction<PFNGLBINDBUFFERPROC>("glBindBuffer");
    const auto bufferData = glFunction<PFNGLBUFFERDATAPROC>("glBufferData");
    const auto vertexAttribPointer = glFunction<PFNGLVERTEXATTRIBPOINTERPROC>("glVertexAttribPointer");
    const auto enableVertexAttribArray = glFunction<PFNGLENABLEVERTEXATTRIBARRAYPROC>("glEnableVertexAttribArray");
    const auto drawArrays = glFunction<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    const auto finish = glFunction<void (*)()>("glFinish");
    if (createShader && shaderSource && compileShader && createProgram && attachShader && linkProgram &&
        useProgram && genVertexArrays && bindVertexArray && genBuffers && bindBuffer && bufferData &&
        vertexAttribPointer && enableVertexAttribArray && drawArrays && finish)
    {
        static const char* vertexSource = "#version 150\n"
                                          "in vec3 position;\n"
                                          "uniform mat4 MVP;\n"
                                          "void main() { gl_Position = MVP * vec4(position, 1.0); }\n";
        static const char* fragmentSource = "#version 150\n"
                                            "out vec4 colour;\n"
                                            "uniform vec4 tint;\n"
                                            "void main() { colour = tint; }\n";
        const GLuint vertex = createShader(GL_VERTEX_SHADER);
        shaderSource(vertex, 1, &vertexSource, nullptr);
        compileShader(vertex);
        const GLuint fragment = createShader(GL_FRAGMENT_SHADER);
        shaderSource(fragment, 1, &fragmentSource, nullptr);
        compileShader(fragment);
        const GLuint program = createProgram();
        attachShader(program, vertex);
        attachShader(program, fragment);
        linkProgram(program);
        useProgram(program);
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        genVertexArrays(1, &vertexArray);
        bindVertexArray(vertexArray);
        genBuffers(1, &buffer);
        bindBuffer(GL_ARRAY_BUFFER, buffer);
        static const float corners[] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        bufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        enableVertexAttribArray(0);
        drawArrays(GL_LINES, 0, 2);
        drawArrays(GL_TRIANGLES, 0, 3);
        finish();
    }
    // The program and buffers go with the context.
    glXMakeContextCurrent(display, None, None, nullptr);
    glXDestroyPbuffer(display, pbuffer);
}

// Only an X display: another toolkit back end loads no GLX driver.
bool onX11()
{
    const char* display = std::getenv("DISPLAY");
    const char* backend = std::getenv("GDK_BACKEND");
    return display && *display && (!backend || std::strcmp(backend, "x11") == 0);
}
} // namespace

void CGLDriverWarmUp::beforeToolkit()
{
    if (!onX11() || !XInitThreads())
        return;
    g_threadsReady = true;
    // A setting the user made is kept.
    if (!std::getenv("GDK_GL"))
        g_toolkitGLDisabled = ::setenv("GDK_GL", "disable", 0) == 0;
}

void CGLDriverWarmUp::start()
{
    if (g_loader.joinable() || !g_threadsReady)
        return;
    g_previousErrorHandler = XSetErrorHandler(ignoreWarmUpErrors);
    g_loader = std::thread([] {
        // A connection of its own: the driver is loaded for the display at
        // the first question asked of GLX on it. Kept open until the view
        // has its context: closing it could unload the driver before the
        // view's own connection takes it.
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        g_display = display;
        static const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};
        int count = 0;
        if (GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count))
            XFree(configs);
        warmFirstShaderAndDraw(display);
        g_ended = std::chrono::steady_clock::now();
    });
}

void CGLDriverWarmUp::finish()
{
    if (g_loader.joinable())
    {
        g_loader.join();
        if (CStartupTrace::enabled())
        {
            const double ago =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_ended).count();
            const std::string step = "  OpenGL driver loaded and warmed on its own thread, " +
                                     std::to_string(static_cast<int>(ago)) + " ms before";
            CStartupTrace::mark(step.c_str());
        }
        if (Display* display = g_display.load())
        {
            if (g_context)
                glXDestroyContext(display, g_context);
            XCloseDisplay(display);
        }
        g_context = nullptr;
        g_display = nullptr;
        // The toolkit's handler back, unless another replaced this one since.
        XErrorHandler current = XSetErrorHandler(g_previousErrorHandler);
        if (current != ignoreWarmUpErrors)
            XSetErrorHandler(current);
        g_previousErrorHandler = nullptr;
    }
    // Taken back only now: the thread reads the environment as it loads
    // the driver, and a change of it meanwhile could pull it from under it.
    if (g_toolkitGLDisabled)
        ::unsetenv("GDK_GL");
    g_toolkitGLDisabled = false;
}
