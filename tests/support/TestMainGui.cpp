// main() of the GL and GUI tests: starts a real wx application on the X
// display the test runs under (Xvfb), then runs the tests on the GUI thread.
#include <clocale>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "SkipReport.h"
#include "TestLog.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "wxEntryStart failed (no display?)\n");
        return 1;
    }
    if (!wxTheApp || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "wxApp::OnInit failed\n");
        wxEntryCleanup();
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    TestLog::install();
    installTestAssertHandler();
    wxInitAllImageHandlers();

    skip_report::install();
    const int rc = skip_report::finish(RUN_ALL_TESTS());

    // Close what tests left open before the toolkit goes down.
    for (wxWindow* w : wxTopLevelWindows)
        w->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
