/*
 * Prepares the process once, before the first input, and then gives inputs a place on disk. A
 * failed set-up or write ends the process instead of letting a harness read a partial file.
 */
#include "FuzzSupport.h"
#include "model/WxUtf8.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>

namespace
{
void removeFolder()
{
    // The error_code overload reports a failed removal without throwing, as an exception leaving
    // an exit handler would terminate the process.
    std::error_code ignored;
    std::filesystem::remove_all(FuzzSupport::folder(), ignored);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer init;
    if (!init.IsOk())
    {
        std::fprintf(stderr, "wx could not be initialised\n");
        std::abort();
    }
    std::setlocale(LC_NUMERIC, "C");
    wxLog::EnableLogging(false);
    // An assert of the toolkit is a fault too: it ends the run.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
        std::fprintf(stderr, "wx assert %s:%d %s %s\n", toUtf8(file).c_str(), line, toUtf8(cond).c_str(),
                     toUtf8(msg).c_str());
        std::abort();
    });
    // Builds the folder's static string before the handler is registered: exit work runs in
    // reverse order, so removeFolder still finds the string alive.
    FuzzSupport::folder();
    std::atexit(removeFolder);
    return 0;
}

namespace FuzzSupport
{
const std::string& folder()
{
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR gives /tmp; mkdtemp then replaces the X's in place.
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvex_fuzz_XXXXXX";
        if (!::mkdtemp(&templ[0]))
        {
            std::perror("mkdtemp");
            std::abort();
        }
        return templ + "/";
    }();
    return dir;
}

std::string writeInput(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    const std::string path = folder() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An empty input skips fwrite and leaves an empty file. The result of fclose counts too,
    // because buffered bytes may fail to reach the disk only there.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
    {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}
} // namespace FuzzSupport
