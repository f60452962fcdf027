// Entry point of the Orvex viewer: the toolkit creates the application object
// and runs its event loop. The program reads no command-line arguments.
#include "app/orvex_viewerApp.h"

wxIMPLEMENT_APP(orvex_viewerApp);
