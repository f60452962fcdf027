#pragma once

// Loads the OpenGL driver on a thread of its own while the main window is
// built. Loading it (the driver and, with software rendering, its compiler
// libraries) is the longest single step of a start; done on the main thread
// it waits for nothing but holds up everything after it. The toolkit would
// load it as it opens the display, before the window is built, so it is told
// not to (it draws nothing with OpenGL itself); the 3D view's context then
// finds the driver loaded, or waits for the load to end.
class CGLDriverWarmUp
{
public:
    // Before the toolkit starts (it must be the program's first use of the
    // display connection library, which is made safe for threads here).
    static void start();
    // Once the toolkit has opened the display: programs started from here
    // on use OpenGL as usual.
    static void toolkitStarted();
    // Once the 3D view has its context, or has failed to get one: waits for
    // the thread and closes its connection to the display.
    static void finish();
};
