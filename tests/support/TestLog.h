#pragma once
#include <string>
#include <vector>
#include <wx/log.h>

// Log target for tests: every message is kept (and echoed to stderr) so a test
// can check what the code under test logged; nothing ever opens a dialog.
class TestLog : public wxLog
{
public:
    struct Entry
    {
        wxLogLevel level;
        std::string text;
    };

    // Makes a TestLog the active log target (once) and answers it.
    static TestLog& install();
    static TestLog& instance() { return install(); }

    void clear();
    std::vector<Entry> take();                       // all entries, then clears
    std::vector<std::string> takeErrors();           // the texts at error level or above, then clears
    bool contains(const std::string& text) const;    // any entry holding text
    size_t errorCount() const;                       // entries at error level or above
    std::string dump() const;                        // all entries, one a line

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::vector<Entry> m_entries;
};

// Installs an assert handler that fails the running test instead of showing
// the toolkit's assert dialog.
void installTestAssertHandler();
