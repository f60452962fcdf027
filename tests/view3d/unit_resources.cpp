// Lookup of the pictures compiled into the program, without a display: every
// picture is there under its name, as a PNG of the listed size and kind, and
// names match without regard to case.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <wx/dir.h>
#include <wx/filename.h>

#include "resource_table.h"
#include "view3d/CRessourceLoader.h"
#include "view3d/EmbeddedResources.h"
#include "model/WxUtf8.h"

namespace
{
// PNG stores its integers most significant byte first, so the value is built byte by byte and does
// not depend on the host's byte order: 00 00 01 00 gives 256. Four bytes must be readable at p.
unsigned be32(const unsigned char* p)
{
    // Each byte is widened to unsigned before the shift; as a promoted signed int, a byte of 0x80
    // or more would not fit after moving up 24 bits.
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}
} // namespace

TEST(RessourceLoader, EveryPictureIsAPngOfItsSizeAndKind)
{
    CRessourceLoader loader;
    for (const ExpectedPicture& e : kExpectedPictures)
    {
        SCOPED_TRACE(e.name);
        const unsigned char* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(loader.loadResource(toWx(e.name), &data, &size));
        ASSERT_NE(data, nullptr);
        // The 8-byte signature and the whole IHDR chunk (length 4, type 4, data 13, checksum 4)
        // take 33 bytes, so this must stop the test before the fixed offsets up to 25 are read.
        ASSERT_GT(size, 33u);
        EXPECT_EQ(std::memcmp(data, "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ(std::memcmp(data + 12, "IHDR", 4), 0);
        EXPECT_EQ(be32(data + 16), unsigned(e.width));
        EXPECT_EQ(be32(data + 20), unsigned(e.height));
        EXPECT_EQ(data[24], 8) << "bit depth";
        EXPECT_EQ(data[25], e.alpha ? 6 : 2) << "colour type (6 RGBA, 2 RGB)";
    }
}

TEST(RessourceLoader, NamesMatchWithoutRegardToCase)
{
    CRessourceLoader loader;
    const unsigned char* exact = nullptr;
    size_t exactSize = 0;
    ASSERT_TRUE(loader.loadResource(wxS("BUTT_CRSEC_CROSS_TOOL"), &exact, &exactSize));
    for (const char* variant : {"BUTT_CRSEC_CROSS_TOOl", "butt_crsec_cross_tool", "Butt_Crsec_Cross_Tool"})
    {
        SCOPED_TRACE(variant);
        const unsigned char* data = nullptr;
        size_t size = 0;
        EXPECT_TRUE(loader.loadResource(toWx(variant), &data, &size));
        // Comparing addresses, not contents, shows that every spelling reaches the same table
        // entry.
        EXPECT_EQ(data, exact);
        EXPECT_EQ(size, exactSize);
    }
    const unsigned char* line = nullptr;
    EXPECT_TRUE(loader.loadResource(wxS("BUTT_CRSEC_LINE_TOOl"), &line, nullptr));
    EXPECT_NE(line, nullptr);
    EXPECT_NE(line, exact);
    // Both outputs may be null, which makes the call a plain test for existence.
    EXPECT_TRUE(loader.loadResource(wxS("AAAA_LOGO"), nullptr, nullptr));
}

TEST(RessourceLoader, UnknownNamesAreNotFound)
{
    CRessourceLoader loader;
    // Near misses: a name cut short, lengthened, given its extension or a leading space must not
    // match.
    for (const char* name : {"", "BUTT_NOT_THERE", "BUTT_HAND_", "BUTT_HAN", "BUTT_HAND.png", " BUTT_HAND"})
    {
        SCOPED_TRACE(name);
        // The outputs start out non-null and non-zero, so the checks below prove that a failed
        // lookup clears them.
        const unsigned char* data = reinterpret_cast<const unsigned char*>("x");
        size_t size = 7;
        EXPECT_FALSE(loader.loadResource(toWx(name), &data, &size));
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
    }
    // A name with characters outside ASCII is simply not found.
    EXPECT_FALSE(loader.loadResource(toWx("BUTT_H\xC3\x84ND"), nullptr, nullptr));
}

TEST(RessourceLoader, TableHoldsEachNameOnce)
{
    // Two files whose names differ only in case would make the lookup ambiguous.
    for (size_t i = 0; i < g_embeddedResourceCount; ++i)
        for (size_t j = i + 1; j < g_embeddedResourceCount; ++j)
            EXPECT_FALSE(toWx(g_embeddedResources[i].name).IsSameAs(toWx(g_embeddedResources[j].name), false))
                << g_embeddedResources[i].name << " / " << g_embeddedResources[j].name;
    // One entry with a null name follows the counted ones, so indexing at the count stays inside
    // the table.
    EXPECT_EQ(g_embeddedResources[g_embeddedResourceCount].name, nullptr);
}

TEST(RessourceLoader, EmbeddedBytesAreTheFilesInResources)
{
    // Every PNG in resources/ is compiled in under its file name, byte for byte.
    const wxString dir = toWx(ORVEX_SOURCE_DIR) + wxS("/resources");
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, wxS("*.png"), wxDIR_FILES);
    ASSERT_FALSE(files.empty());
    // With names unique, equal counts and the lookups below also rule out an embedded picture that
    // has no file.
    EXPECT_EQ(files.size(), g_embeddedResourceCount);
    CRessourceLoader loader;
    for (const wxString& path : files)
    {
        const wxString name = wxFileName(path).GetName();
        SCOPED_TRACE(toUtf8(name));
        std::ifstream in(toUtf8(path), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const unsigned char* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(loader.loadResource(name, &data, &size));
        // Equal sizes must be certain first, since memcmp reads that many bytes from both buffers.
        ASSERT_EQ(size, bytes.size());
        EXPECT_EQ(std::memcmp(data, bytes.data(), size), 0);
    }
}
