/*
 * Stands in as the wxWidgets log target and keeps messages with their level for tests to examine.
 * DoLogRecord fills the list; take, takeErrors and clear empty it, while contains, errorCount and
 * dump leave it alone. A separate handler turns wx assertions into test failures.
 */
#include "TestLog.h"
#include "model/WxUtf8.h"

#include <cstdio>
#include <gtest/gtest.h>

TestLog& TestLog::install()
{
    static TestLog* log = nullptr;
    if (!log)
    {
        log = new TestLog;
        // SetActiveTarget hands back the previous target, which the caller then owns and must
        // delete.
        delete wxLog::SetActiveTarget(log);
        wxLog::SetLogLevel(wxLOG_Max);
        wxLog::SetVerbose(true);
    }
    return *log;
}

void TestLog::clear() { m_entries.clear(); }

std::vector<TestLog::Entry> TestLog::take()
{
    std::vector<Entry> out;
    out.swap(m_entries);
    return out;
}

std::vector<std::string> TestLog::takeErrors()
{
    std::vector<std::string> out;
    // take empties the whole list, so warnings and lesser messages are dropped too. Lower levels
    // are graver, hence the <=.
    for (const Entry& e : take())
        if (e.level <= wxLOG_Error)
            out.push_back(e.text);
    return out;
}

bool TestLog::contains(const std::string& text) const
{
    for (const Entry& e : m_entries)
        if (e.text.find(text) != std::string::npos)
            return true;
    return false;
}

size_t TestLog::errorCount() const
{
    size_t n = 0;
    for (const Entry& e : m_entries)
        if (e.level <= wxLOG_Error)
            ++n;
    return n;
}

std::string TestLog::dump() const
{
    std::string out;
    for (const Entry& e : m_entries)
        out += e.text + "\n";
    return out;
}

void TestLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& /*info*/)
{
    std::string text = toUtf8(msg);
    m_entries.push_back({level, text});
    std::fprintf(stderr, "[log %lu] %s\n", static_cast<unsigned long>(level), text.c_str());
}

namespace
{
void failingAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg)
{
    // ADD_FAILURE does not end the test, so the code after the assertion still runs.
    ADD_FAILURE() << "wx assertion failed at " << toUtf8(file) << ":" << line << " in "
                  << toUtf8(func) << ": " << toUtf8(cond) << " " << toUtf8(msg);
}
} // namespace

void installTestAssertHandler() { wxSetAssertHandler(failingAssertHandler); }
