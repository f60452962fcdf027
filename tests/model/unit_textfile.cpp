// The text file reader (line ends, encodings, missing files) and the
// tokenizer shared by the line readers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "../support/TestLog.h"
#include "model/files/TextFile.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
// Binary mode keeps the line ends exactly as given on every platform. The stream closes on return,
// so the bytes are in the file before a reader opens it.
wxString writeTemp(const std::string& name, const std::string& bytes)
{
    const wxString path = toWx(test_scratch::path(name));
    std::ofstream out(toUtf8(path), std::ios::binary);
    out << bytes;
    return path;
}
} // namespace

TEST(ReadTextFile, LinesEndWithLineFeedWhateverTheLineEnd)
{
    struct Case
    {
        const char* bytes;
        const char* expected;
    };
    // A last line without an end gets one, but an empty file yields no line at all. CR LF is a
    // single end: "a\r\n\r\n" is two lines, not four.
    const Case cases[] = {
        {"a\nb", "a\nb\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\r\n\r\n", "a\n\n"},
        {"", ""},
        {"\n", "\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const wxString path = writeTemp("lines.txt", c.bytes);
        // The reader appends, so text already in the string has to survive.
        wxString text = wxS("pre:");
        ASSERT_TRUE(readTextFile(path, text));
        EXPECT_EQ(text, wxString(wxS("pre:")) + toWx(c.expected));
        wxRemoveFile(path);
    }
}

TEST(ReadTextFile, EncodingsByMarkUtf8AndWindows1252Fallback)
{
    struct Case
    {
        std::string bytes;
        wxString expected;
    };
    // Bytes that are not valid UTF-8 are read as Windows-1252, where 0x80 is the euro sign. The
    // UTF-16 cases give their length because their zero bytes would end a C string early.
    const Case cases[] = {
        {"\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F", toWx("grüß\n")},
        {"gr\xC3\xBC\xC3\x9F", toWx("grüß\n")},
        {"gr\xFC\xDF \x80", toWx("grüß €\n")},
        {std::string("\xFF\xFEh\0i\0", 6), wxS("hi\n")},
        {std::string("\xFE\xFF\0h\0i", 6), wxS("hi\n")},
    };
    for (const Case& c : cases)
    {
        const wxString path = writeTemp("enc.txt", c.bytes);
        wxString text;
        ASSERT_TRUE(readTextFile(path, text));
        EXPECT_EQ(text, c.expected);
        wxRemoveFile(path);
    }
}

TEST(ReadTextFile, MissingFileOrFolderAnswersFalseQuietly)
{
    TestLog::instance().clear();
    // On failure the caller's string stays untouched, and a folder counts as a failure just like a
    // missing file.
    wxString text = wxS("keep");
    EXPECT_FALSE(readTextFile(toWx(test_scratch::path("no_such_file.txt")), text));
    EXPECT_FALSE(readTextFile(toWx(test_scratch::dir()), text));
    EXPECT_EQ(text, wxS("keep"));
    EXPECT_EQ(TestLog::instance().errorCount(), 0u);
}

TEST(NextToken, RunsOfSeparatorsCountAsOne)
{
    // The buffer must be writable, since tokens are ended in place; the cursor carries the
    // position from call to call.
    char buffer[] = "  f 1//2\t 3/4/5  ";
    char* cursor = buffer;
    std::vector<std::string> tokens;
    while (char* t = nextToken(" \t", &cursor))
        tokens.emplace_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"f", "1//2", "3/4/5"}));

    // Two slashes also count as one separator, so the empty middle field vanishes and the caller
    // gets two fields, not three.
    char corner[] = "7//3";
    cursor = corner;
    std::vector<std::string> fields;
    while (char* t = nextToken("/", &cursor))
        fields.emplace_back(t);
    EXPECT_EQ(fields, (std::vector<std::string>{"7", "3"}));

    char empty[] = "";
    cursor = empty;
    EXPECT_EQ(nextToken(" ", &cursor), nullptr);
    EXPECT_EQ(nextToken(" ", nullptr), nullptr);
}
