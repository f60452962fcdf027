// main() of the tests that need no display: wx's base library only.
#include <clocale>
#include <gtest/gtest.h>
#include <wx/init.h>

#include "SkipReport.h"
#include "TestLog.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
    {
        std::fprintf(stderr, "wx could not be initialised\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    TestLog::install();
    installTestAssertHandler();
    skip_report::install();
    return skip_report::finish(RUN_ALL_TESTS());
}
