// The one conversion between the program's UTF-8 text and the toolkit's
// strings, under the "C" locale the program runs in: names in any script
// come back as they were, and bytes that are not UTF-8 are read as
// Windows-1252 rather than lost.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "model/WxUtf8.h"

namespace
{
// The process's character locale set to "C" for one test, as the program
// leaves it, and put back afterwards.
class CLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        m_saved = current ? current : "C";
        ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_CTYPE, m_saved.c_str()); }

private:
    std::string m_saved;
};
} // namespace

TEST_F(CLocale, NamesInAnyScriptComeBackAsWritten)
{
    struct Case
    {
        const char* utf8;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"Bohrung S\xC3\xBC" "d", L"Bohrung S\u00FCd"},
        {"Horizont \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xC3\x9F", L"Horizont \u03A9\u03BC\u03AD\u03B3\u03B1 \u00DF"},
        {"\xCE\x9F\xCE\xA1\xCE\x9F\xCE\xA3", L"\u039F\u03A1\u039F\u03A3"},                  // ΟΡΟΣ
        {"\xCE\x9D\xCE\xBF\xCF\x84\xCE\xBF\xCF\x82", L"\u039D\u03BF\u03C4\u03BF\u03C2"}, // Νοτος, final sigma
        {"sk\xC3\xA5l", L"sk\u00E5l"},
        {"\xE5\x8C\x97\xE4\xBA\xAC", L"\u5317\u4EAC"},                                   // 北京
        {"Vulkan \xF0\x9F\x8C\x8B", L"Vulkan \U0001F30B"},                               // outside the BMP
        {"plain ASCII", L"plain ASCII"},
        {"", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        const wxString text = toWx(c.utf8);
        EXPECT_TRUE(text == wxString(c.wide));
        EXPECT_EQ(toUtf8(text), c.utf8);
        EXPECT_EQ(toUtf8(wxString(c.wide)), c.utf8);
        EXPECT_TRUE(toWx(std::string(c.utf8)) == text);
    }
}

TEST_F(CLocale, BytesThatAreNotUtf8AreReadAsWindows1252)
{
    struct Case
    {
        std::string bytes;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"Bohrung S\xFC" "d", L"Bohrung S\u00FCd"}, // Latin-1 ü
        {"\x80 \x9C", L"\u20AC \u0153"},             // € œ from the Windows-1252 range
        {"caf\xE9 \xC3", L"caf\u00E9 \u00C3"},       // a cut UTF-8 sequence
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const wxString text = toWx(c.bytes);
        EXPECT_TRUE(text == wxString(c.wide));
        // Once read, the name is UTF-8 and stays so.
        EXPECT_EQ(toWx(toUtf8(text)), text);
    }
    // A NUL byte inside the text is kept, not taken for its end.
    EXPECT_EQ(toWx(std::string("a\0b", 3)).length(), 3u);
}

TEST_F(CLocale, CodeUnitsThatAreNoCharacterBecomeReplacementCharacters)
{
    wxString text(L"A");
    text += wxUniChar(0xD800); // a lone surrogate
    text += L"B";
    EXPECT_EQ(toUtf8(text), "A\xEF\xBF\xBD" "B");
}
