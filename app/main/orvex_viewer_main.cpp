// Entry point of the Orvex viewer: the toolkit creates the application object
// and runs its event loop. The program reads no command-line arguments.
#include "app/CGLDriverWarmUp.h"
#include "app/orvex_viewerApp.h"

wxIMPLEMENT_APP_NO_MAIN(orvex_viewerApp);

int main(int argc, char** argv)
{
    // The OpenGL driver loads while the window is built (the application
    // starts it once the toolkit has started).
    CGLDriverWarmUp::beforeToolkit();
    return wxEntry(argc, argv);
}
