#pragma once
// Reading what a program shows on the X display, from outside it: its main
// window (the largest top-level window it mapped), the GL view in that
// window (the largest viewable window inside it that has no children: the
// toolkit draws everything else into its top-level window, while a GL
// canvas has an X window of its own) and which share of the view's pixels,
// as the display server holds them, show a given colour. Windows stacked
// above the main window (a dialog over it) hide what lies below them and are
// left out of the share. Where the server has the Damage extension, the
// screen tells when anything was drawn on it, mapped, moved or resized, so a
// benchmark can look only then rather than every few milliseconds (a look
// at a whole window is a copy of megabytes in the server, which holds up
// every program talking to it meanwhile, the more the more it asks of it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

namespace bench_screen
{
struct Rgb
{
    int r, g, b;
};

struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    long area() const { return static_cast<long>(width) * height; }
};

// What one look at the view found.
struct ViewLook
{
    Rect view;            // the view's rectangle on the screen
    double visible = 0.0; // share of it not hidden by windows above
    double colour = 0.0;  // share of the visible part showing the colour
};

class Screen
{
public:
    Screen()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        m_root = DefaultRootWindow(m_display);
        // Windows come and go while they are looked at (a program killed,
        // the toolkit's passing windows): a request on a window that is gone
        // answers nothing rather than ending the benchmark.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        int major = 0, minor = 0;
        Bool pixmaps = False;
        m_shm = XShmQueryVersion(m_display, &major, &minor, &pixmaps);
    }
    ~Screen()
    {
        if (m_damage)
            XDamageDestroy(m_display, m_damage);
        dropImage();
        if (m_display)
            XCloseDisplay(m_display);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return m_display != nullptr; }

    // From here on the server tells of every drawing on the screen and of
    // every top-level window mapped, unmapped, moved or resized; false
    // where it cannot (no Damage extension).
    bool watchChanges()
    {
        if (m_damage)
            return true;
        int damageError = 0, fixesEvent = 0, fixesError = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &damageError) ||
            !XFixesQueryExtension(m_display, &fixesEvent, &fixesError))
            return false;
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        m_damage = XDamageCreate(m_display, m_root, XDamageReportNonEmpty);
        XSync(m_display, False);
        return m_damage != 0;
    }

    // The connection to the server, to wait on for what watchChanges asks.
    int connection() const { return ConnectionNumber(m_display); }

    // Whether anything was drawn, mapped, moved or resized since the last
    // call (always true without watchChanges). The screen's damage is
    // cleared first: what is drawn after this call is told by the next.
    bool changedSinceLastAsked()
    {
        if (!m_damage)
            return true;
        bool changed = false;
        while (XPending(m_display) > 0)
        {
            XEvent event;
            XNextEvent(m_display, &event);
            changed = changed || event.type == m_damageEvent + XDamageNotify || event.type == MapNotify ||
                      event.type == UnmapNotify || event.type == ConfigureNotify || event.type == ReparentNotify;
        }
        if (changed)
        {
            XDamageSubtract(m_display, m_damage, None, None);
            XFlush(m_display);
        }
        return changed;
    }

    // Every top-level window there is now, shown or not.
    std::set<Window> topLevels()
    {
        std::set<Window> out;
        for (Window w : children(m_root))
            out.insert(w);
        return out;
    }

    // The largest viewable top-level window not among `known`; 0 when none.
    Window newMainWindow(const std::set<Window>& known)
    {
        Window best = 0;
        long bestArea = 0;
        for (Window w : children(m_root))
        {
            Rect r;
            if (known.count(w) || !viewable(w, r))
                continue;
            if (r.area() > bestArea)
            {
                best = w;
                bestArea = r.area();
            }
        }
        return best;
    }

    // Writes the screen's rectangle as a binary PPM picture (for looking at
    // what a program showed); false when it cannot.
    bool savePicture(const Rect& r, const std::string& path)
    {
        XImage* image = r.width > 0 && r.height > 0 ? grab(r) : nullptr;
        if (!image)
            return false;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f)
        {
            const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
            std::fprintf(f, "P6\n%d %d\n255\n", r.width, r.height);
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                {
                    const unsigned long p = XGetPixel(image, x, y);
                    const unsigned char rgb[3] = {static_cast<unsigned char>(red(p)),
                                                  static_cast<unsigned char>(green(p)),
                                                  static_cast<unsigned char>(blue(p))};
                    std::fwrite(rgb, 1, 3, f);
                }
            std::fclose(f);
        }
        if (!m_shm)
            XDestroyImage(image);
        return f != nullptr;
    }

    // The rectangle of a top-level window on the screen; false when it is
    // gone.
    bool windowRect(Window w, Rect& r) { return screenRect(w, r); }

    // One look at a top-level window, from one copy of what the screen
    // shows over its rectangle (kept on the screen; windows above it
    // included, as the user sees them): the rectangle, a digest of that
    // picture and of the rectangle (two looks with the same digest saw the
    // same picture) and, where `view` is given, how its GL view shows
    // `colour`: false for the view while the window has no viewable view.
    // False when the window is gone.
    bool look(Window w, Rect& r, unsigned long long& digest, const Rgb& colour, int tolerance, ViewLook* view,
              bool& viewSeen)
    {
        viewSeen = false;
        if (!screenRect(w, r))
            return false;
        const int sw = DisplayWidth(m_display, DefaultScreen(m_display));
        const int sh = DisplayHeight(m_display, DefaultScreen(m_display));
        Rect shown;
        shown.x = std::max(r.x, 0);
        shown.y = std::max(r.y, 0);
        shown.width = std::min(r.x + r.width, sw) - shown.x;
        shown.height = std::min(r.y + r.height, sh) - shown.y;
        unsigned long long h = 1469598103934665603ull;
        const auto mix = [&h](unsigned long long v) {
            h ^= v;
            h *= 1099511628211ull;
        };
        for (int v : {r.x, r.y, r.width, r.height})
            mix(static_cast<unsigned long long>(static_cast<unsigned>(v)));
        if (shown.width > 0 && shown.height > 0)
        {
            XImage* image = grab(shown);
            if (!image)
                return false;
            // Only what the screen shows counts: at 32 bits a pixel, the
            // byte beside red, green and blue (which a GL window may fill
            // with its alpha) is left out.
            unsigned long long shownBits = ~0ull;
            if (image->bits_per_pixel == 32)
            {
                const unsigned long long colourBits =
                    (image->red_mask | image->green_mask | image->blue_mask) & 0xffffffffull;
                shownBits = colourBits | (colourBits << 32);
            }
            for (int y = 0; y < shown.height; ++y)
            {
                const unsigned char* row =
                    reinterpret_cast<const unsigned char*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
                const size_t bytes = static_cast<size_t>(shown.width) * static_cast<size_t>(image->bits_per_pixel / 8);
                size_t i = 0;
                for (; i + 8 <= bytes; i += 8)
                {
                    unsigned long long word;
                    std::memcpy(&word, row + i, 8);
                    mix(word & shownBits);
                }
                if (i < bytes)
                {
                    unsigned long long word = 0;
                    std::memcpy(&word, row + i, bytes - i);
                    mix(word & shownBits);
                }
            }
            if (view)
                viewSeen = lookAtView(w, shown, image, colour, tolerance, *view);
            if (!m_shm)
                XDestroyImage(image);
        }
        digest = h;
        return true;
    }

private:
    // One colour channel of a pixel, from its mask, as 0..255.
    struct Channel
    {
        explicit Channel(unsigned long mask) : m_mask(mask)
        {
            while (m_mask && !((m_mask >> m_shift) & 1u))
                ++m_shift;
            m_max = m_mask >> m_shift;
        }
        int operator()(unsigned long pixel) const
        {
            return m_max ? static_cast<int>(((pixel & m_mask) >> m_shift) * 255u / m_max) : 0;
        }
        unsigned long m_mask;
        int m_shift = 0;
        unsigned long m_max = 0;
    };

    // How the GL view of the main window `top` (the largest viewable
    // window inside it without children of its own) shows a colour, read
    // from the copy `image` of the screen's rectangle `shown`; false while
    // the window has no viewable view.
    bool lookAtView(Window top, const Rect& shown, XImage* image, const Rgb& colour, int tolerance, ViewLook& look)
    {
        Window view = largestLeaf(top);
        if (!view || !screenRect(view, look.view))
            return false;
        Rect& r = look.view;
        // Kept within the copy.
        const int x1 = std::min(r.x + r.width, shown.x + shown.width);
        const int y1 = std::min(r.y + r.height, shown.y + shown.height);
        r.x = std::max(r.x, shown.x);
        r.y = std::max(r.y, shown.y);
        r.width = x1 - r.x;
        r.height = y1 - r.y;
        if (r.width <= 0 || r.height <= 0)
            return false;
        const std::vector<Rect> above = windowsAbove(top);
        const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
        long visible = 0, matching = 0, all = 0;
        // Every second pixel of every second row is plenty to tell a frame.
        for (int y = 0; y < r.height; y += 2)
            for (int x = 0; x < r.width; x += 2)
            {
                ++all;
                const int sx = r.x + x, sy = r.y + y;
                if (std::any_of(above.begin(), above.end(), [&](const Rect& a) { return a.contains(sx, sy); }))
                    continue;
                ++visible;
                const unsigned long p = XGetPixel(image, sx - shown.x, sy - shown.y);
                if (std::abs(red(p) - colour.r) <= tolerance && std::abs(green(p) - colour.g) <= tolerance &&
                    std::abs(blue(p) - colour.b) <= tolerance)
                    ++matching;
            }
        look.visible = all ? static_cast<double>(visible) / all : 0.0;
        look.colour = visible ? static_cast<double>(matching) / visible : 0.0;
        return true;
    }

    std::vector<Window> children(Window w)
    {
        Window rootReturn = 0, parent = 0, *list = nullptr;
        unsigned int n = 0;
        std::vector<Window> out;
        if (XQueryTree(m_display, w, &rootReturn, &parent, &list, &n) && list)
        {
            out.assign(list, list + n);
            XFree(list);
        }
        return out;
    }

    bool viewable(Window w, Rect& r)
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display, w, &a) || a.map_state != IsViewable || a.c_class != InputOutput)
            return false;
        r = Rect{a.x, a.y, a.width, a.height};
        return true;
    }

    bool screenRect(Window w, Rect& r)
    {
        XWindowAttributes a;
        Window child = 0;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(m_display, w, &a) || a.map_state != IsViewable ||
            !XTranslateCoordinates(m_display, w, m_root, 0, 0, &x, &y, &child))
            return false;
        r = Rect{x, y, a.width, a.height};
        return true;
    }

    // The largest viewable window below w that has no children of its own
    // (w itself when it has none); 0 when w is not viewable.
    Window largestLeaf(Window w)
    {
        Rect r;
        if (!viewable(w, r))
            return 0;
        const std::vector<Window> inside = children(w);
        if (inside.empty())
            return w;
        Window best = 0;
        long bestArea = 0;
        for (Window c : inside)
        {
            const Window leaf = largestLeaf(c);
            Rect lr;
            if (leaf && viewable(leaf, lr) && lr.area() > bestArea)
            {
                best = leaf;
                bestArea = lr.area();
            }
        }
        return best;
    }

    // Rectangles of the viewable top-level windows stacked above `top`.
    std::vector<Rect> windowsAbove(Window top)
    {
        std::vector<Rect> out;
        bool above = false;
        for (Window w : children(m_root))
        {
            Rect r;
            if (above && viewable(w, r))
                out.push_back(r);
            above = above || w == top;
        }
        return out;
    }

    // The screen's rectangle as the server holds it; through shared memory
    // where the server offers it (the image is then kept for the next look).
    XImage* grab(const Rect& r)
    {
        if (m_shm)
        {
            if (!m_image || m_image->width != r.width || m_image->height != r.height)
                makeImage(r.width, r.height);
            if (m_image && XShmGetImage(m_display, m_root, m_image, r.x, r.y, AllPlanes))
                return m_image;
            m_shm = false;
            dropImage();
        }
        return XGetImage(m_display, m_root, r.x, r.y, static_cast<unsigned>(r.width),
                         static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    }

    void makeImage(int width, int height)
    {
        dropImage();
        const int screen = DefaultScreen(m_display);
        m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen), DefaultDepth(m_display, screen),
                                  ZPixmap, nullptr, &m_segment, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height));
        if (!m_image)
            return;
        m_segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_image->bytes_per_line) * height, IPC_CREAT | 0600);
        void* memory = m_segment.shmid >= 0 ? shmat(m_segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (memory == reinterpret_cast<void*>(-1))
        {
            if (m_segment.shmid >= 0)
                shmctl(m_segment.shmid, IPC_RMID, nullptr);
            XDestroyImage(m_image);
            m_image = nullptr;
            return;
        }
        m_segment.shmaddr = m_image->data = static_cast<char*>(memory);
        m_segment.readOnly = False;
        XShmAttach(m_display, &m_segment);
        XSync(m_display, False);
        // Removed once both sides have let go of it.
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
    }

    void dropImage()
    {
        if (!m_image)
            return;
        XShmDetach(m_display, &m_segment);
        XSync(m_display, False);
        shmdt(m_segment.shmaddr);
        m_image->data = nullptr;
        XDestroyImage(m_image);
        m_image = nullptr;
    }

    Display* m_display = nullptr;
    Window m_root = 0;
    Damage m_damage = 0;
    int m_damageEvent = 0;
    bool m_shm = false;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_segment{};
};
} // namespace bench_screen
