// The text a shader stage is compiled from: #include lines replaced by the
// files they name beside the stage, a variant's macros defined right after
// the #version line, and includes that cannot be taken refused whole.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "view3d/ShaderSource.h"
#include "model/WxUtf8.h"

namespace
{
// The files beside the stage, by name; every name read is counted.
struct Folder
{
    std::map<wxString, wxString> files;
    std::map<wxString, int> reads;
    ShaderIncludeReader reader()
    {
        return [this](const wxString& name, wxString& text) {
            ++reads[name];
            auto it = files.find(name);
            if (it == files.end())
                return false;
            text = it->second;
            return true;
        };
    }
};
} // namespace

TEST(ShaderSource, IncludesAndTheVariantMacroMakeTheStageText)
{
    Folder folder;
    folder.files[wxS("light.glsl")] = wxS("vec3 shade(vec3 c) { return c; }\n#include \"deeper.glsl\"\n");
    folder.files[wxS("no_newline.glsl")] = wxS("float k = 1.0;");
    struct Case
    {
        const char* name;
        const char* source;
        const char* define;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing to do", "#version 150 core\nvoid main() {}\n", nullptr, "#version 150 core\nvoid main() {}\n"},
        {"macro after the version line", "#version 150 core\nvoid main() {}\n", "FLAT_NORMAL",
         "#version 150 core\n#define FLAT_NORMAL\nvoid main() {}\n"},
        {"macro without a line break", "#version 150 core", "A", "#version 150 core\n#define A\n"},
        {"a list of macros", "#version 150 core\nmain\n", "FLAT_NORMAL  NO_EYE_POSITION ",
         "#version 150 core\n#define FLAT_NORMAL\n#define NO_EYE_POSITION\nmain\n"},
        // Included text is not searched again: its own include stays (and
        // would not compile), so nothing can include itself for ever.
        {"include, macro first", "#version 150 core\n#extension X : require\n  #  include  \"light.glsl\"  \nmain\n",
         "FLAT_NORMAL",
         "#version 150 core\n#define FLAT_NORMAL\n#extension X : require\nvec3 shade(vec3 c) { return c; }\n"
         "#include \"deeper.glsl\"\nmain\n"},
        {"included text ends its line", "#version 150 core\n#include \"no_newline.glsl\"\nmain", nullptr,
         "#version 150 core\nfloat k = 1.0;\nmain"},
        {"mentioned in a comment", "#version 150 core\n// see #include \"x\" lines\n", nullptr,
         "#version 150 core\n// see #include \"x\" lines\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString source = toWx(c.source);
        wxString error;
        ASSERT_TRUE(expandShaderSource(source, c.define, folder.reader(), error)) << error;
        EXPECT_EQ(toUtf8(source), c.expected);
    }
    EXPECT_EQ(folder.reads[wxS("light.glsl")], 1);
    EXPECT_EQ(folder.reads.count(wxS("deeper.glsl")), 0u);
}

TEST(ShaderSource, IncludesThatCannotBeTakenAreRefused)
{
    Folder folder;
    folder.files[wxS("light.glsl")] = wxS("x\n");
    for (const char* line : {"#include \"missing.glsl\"", "#include \"../Shader/light.glsl\"",
                             "#include \"/etc/light.glsl\"", "#include \"..\"", "#include light.glsl",
                             "#include \"\""})
    {
        SCOPED_TRACE(line);
        const wxString original = wxString(wxS("#version 150 core\n")) + toWx(line) + wxS("\nmain\n");
        wxString source = original;
        wxString error;
        EXPECT_FALSE(expandShaderSource(source, "A", folder.reader(), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(source, original);
    }
    // Only the plain name reached the folder.
    EXPECT_EQ(folder.reads.size(), 1u);
    EXPECT_EQ(folder.reads[wxS("missing.glsl")], 1);
}
