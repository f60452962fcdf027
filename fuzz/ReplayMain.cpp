// The main() of a harness built without libFuzzer: every file named on the
// command line (folders are walked) is handed to the harness once, in the
// order given, as libFuzzer does when it is given files. Options meant for
// libFuzzer ("-timeout=60", ...) are skipped, so one command line serves both
// builds. A fault in the reader ends the run as a crash or an abort would;
// the file being read is printed first so a failure names its input.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
bool runOne(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "Running: %s\n", path.c_str());
    std::fflush(stderr);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind('-', 0) == 0)
            continue;
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec))
        {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, ec))
                if (entry.is_regular_file())
                    found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        }
        else
            inputs.emplace_back(arg);
    }
    if (inputs.empty())
    {
        std::fprintf(stderr, "usage: %s <file or folder>...\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (const auto& path : inputs)
        ok = runOne(path) && ok;
    std::fprintf(stderr, "Executed %zu inputs\n", inputs.size());
    return ok ? 0 : 1;
}
