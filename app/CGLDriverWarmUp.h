#pragma once

// Loads the OpenGL driver on a thread of its own while the main window is
// built, and has it compile a first shader and draw with it once. Loading it
// (the driver and, with software rendering, its compiler libraries) and the
// driver's set-up at a process's first shader and first draw are the longest
// steps of a start; done on the main thread they wait for nothing but hold
// up everything after them. The toolkit would load the driver as it opens
// the display, before the window is built, so it is told not to (it draws
// nothing with OpenGL itself); the 3D view's context then finds the driver
// loaded and set up, or waits for the thread to end.
//
// The thread reads the environment (the display library and the driver do),
// which must not change while it runs: it starts once the toolkit has set
// what it sets at its start, and the setting made for the toolkit is taken
// back only once it has ended.
class CGLDriverWarmUp
{
public:
    // Before the toolkit starts (it must be the program's first use of the
    // display connection library, which is made safe for threads here):
    // tells the toolkit not to load the driver.
    static void beforeToolkit();
    // Once the toolkit has started: the thread starts loading the driver
    // (nothing without beforeToolkit).
    static void start();
    // Once the 3D view has its context, or has failed to get one: waits for
    // the thread, closes its connection to the display, and programs
    // started from here on use OpenGL as usual.
    static void finish();
};
