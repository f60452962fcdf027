/*
 * Gathers the skipped tests while googletest runs and reports them afterwards. install adds a
 * Recorder to the listeners, which remembers a test's skip message until the test ends and then
 * files it in one list. finish reads that list, so it has to be called after the tests have run.
 */
#include "SkipReport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skip_report
{
namespace
{
struct Skipped
{
    std::string test;
    std::string reason;
};

std::vector<Skipped>& skipped()
{
    static std::vector<Skipped> list;
    return list;
}

// The reason is the message of the test's skip (its first line, as one
// line of the list).
class Recorder : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { m_reason.clear(); }
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        // The first message that is not empty stays; later skips in the same test do not replace
        // it.
        if (result.skipped() && m_reason.empty() && result.message())
            m_reason = result.message();
    }
    void OnTestEnd(const testing::TestInfo& info) override
    {
        if (!info.result()->Skipped())
            return;
        std::string reason = m_reason;
        // Line breaks become blanks, since the report has one line per test.
        for (char& c : reason)
            if (c == '\n' || c == '\r')
                c = ' ';
        skipped().push_back({std::string(info.test_suite_name()) + "." + info.name(),
                             reason.empty() ? std::string("no reason given") : reason});
    }

private:
    std::string m_reason;
};
} // namespace

void install()
{
    // The listener list takes ownership of the Recorder and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new Recorder);
}

int finish(int rc)
{
    if (skipped().empty())
        return rc;
    const std::string program = program_invocation_short_name;
    std::printf("\n%zu test%s skipped here:\n", skipped().size(), skipped().size() == 1 ? " was" : "s were");
    for (const Skipped& s : skipped())
        std::printf("[  SKIPPED ] %s: %s\n", s.test.c_str(), s.reason.c_str());
    std::fflush(stdout);
    if (const char* dir = std::getenv("ORVEX_SKIP_LOG_DIR"); dir && *dir)
    {
        // Appending keeps the lines of earlier runs of the same program.
        std::ofstream out(std::string(dir) + "/" + program + ".skipped", std::ios::app);
        for (const Skipped& s : skipped())
            out << program << ": " << s.test << ": " << s.reason << "\n";
    }
    return rc == 0 ? kSkippedExitCode : rc;
}
} // namespace skip_report
