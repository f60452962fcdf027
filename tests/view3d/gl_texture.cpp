// COGLTexture: one-colour textures read back as 256 x 256 opaque texels,
// names, samplers and filter codes.
#include <gtest/gtest.h>

#include <vector>

#include "../support/GLTestWindow.h"
#include "view3d/COGLTexture.h"

namespace
{
GLTestWindow& window()
{
    static GLTestWindow* win = new GLTestWindow(64, 64);
    return *win;
}

// Returns one mipmap level as tightly packed RGBA, four bytes per texel, and reports its size
// through w and h. A level that does not exist has size 0, which gives an empty vector. The 2D
// binding of the active unit is 0 afterwards.
std::vector<unsigned char> readTexture(GLuint tex, int level, int& w, int& h)
{
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return px;
}

class TextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window().ok());
        window().makeCurrent();
    }
};
} // namespace

TEST_F(TextureTest, OneColourTextureIsOpaqueEverywhereAndRefillsUnderTheSameName)
{
    COGLTexture t;
    t.generate();
    const GLuint name = t.getTexture();
    ASSERT_NE(name, 0u);
    // A second generate keeps the existing name instead of creating another texture.
    t.generate();
    EXPECT_EQ(t.getTexture(), name);

    struct Colour
    {
        unsigned char r, g, b;
    };
    // Black comes first, where only alpha differs from a zeroed buffer. The second colour has
    // three different channels, so swapped ones would show, and it also replaces the contents of a
    // texture that is already filled.
    for (const Colour& c : {Colour{0, 0, 0}, Colour{200, 100, 50}})
    {
        t.createFromColour(c.r, c.g, c.b);
        EXPECT_EQ(t.getTexture(), name);
        EXPECT_EQ(t.getWidth(), 256);
        EXPECT_EQ(t.getHeight(), 256);
        EXPECT_EQ(t.getDepth(), 3);
        int w = 0, h = 0;
        std::vector<unsigned char> px = readTexture(name, 0, w, h);
        ASSERT_EQ(w, 256);
        ASSERT_EQ(h, 256);
        // Mismatches are counted rather than checked one by one, as a wrong fill could otherwise
        // report 65536 failures for level 0 alone.
        size_t wrong = 0;
        for (size_t i = 0; i < px.size(); i += 4)
            if (px[i] != c.r || px[i + 1] != c.g || px[i + 2] != c.b || px[i + 3] != 255)
                ++wrong;
        EXPECT_EQ(wrong, 0u);
        // Every mipmap level down to 16 pixels is complete and carries the
        // same colour throughout.
        for (int level = 1; level <= 4; ++level)
        {
            px = readTexture(name, level, w, h);
            // The sizes run 128, 64, 32, 16. These checks also catch a missing level: it would
            // return no texels, and the mismatch count would stay 0.
            EXPECT_EQ(w, 256 >> level);
            EXPECT_EQ(h, 256 >> level);
            wrong = 0;
            for (size_t i = 0; i < px.size(); i += 4)
                if (px[i] != c.r || px[i + 1] != c.g || px[i + 2] != c.b || px[i + 3] != 255)
                    ++wrong;
            EXPECT_EQ(wrong, 0u) << "level " << level;
        }
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // GL starts with an unpack alignment of 4, and readTexture changes only the pack side, so the
    // 1 does not come from the reading helper.
    EXPECT_EQ(alignment, 1);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    // Filling with a colour creates no sampler; upload does, as the next test shows.
    EXPECT_EQ(t.getSampler(), 0u);
    t.release();
    EXPECT_EQ(t.getTexture(), 0u);
    // The name was saved earlier because the object reports 0 after release. GL must no longer
    // know it either.
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureTest, UploadGivesSamplerAndFilterCodesSetIt)
{
    COGLTexture t;
    t.release();  // never named: nothing happens
    EXPECT_EQ(t.getTexture(), 0u);
    t.generate();
    // Four by two texels at one byte each, so eight bytes in total.
    const unsigned char glyph[4 * 2] = {0, 64, 128, 255, 255, 128, 64, 0};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    t.upload(glyph, 4, 2, 8, GL_DEPTH_COMPONENT, false);
    ASSERT_NE(t.getSampler(), 0u);
    EXPECT_EQ(t.getWidth(), 4);
    EXPECT_EQ(t.getHeight(), 2);
    EXPECT_EQ(t.getDepth(), 8);
    EXPECT_FALSE(t.hasMipmaps());

    GLint value = 0;
    // The first code sets magnification and the second minification, each with its own numbering:
    // 1 and 3 both end up as GL_LINEAR here.
    t.setFiltering(1, 3);
    glGetSamplerParameteriv(t.getSampler(), GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetSamplerParameteriv(t.getSampler(), GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    // An unknown minification code leaves that filter as it was.
    t.setFiltering(0, 7);
    glGetSamplerParameteriv(t.getSampler(), GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetSamplerParameteriv(t.getSampler(), GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    // The getters return the codes last passed in, even the unknown 7, so getMinification can
    // differ from what the sampler really uses.
    EXPECT_EQ(t.getMagnification(), 0);
    EXPECT_EQ(t.getMinification(), 7);
    t.setFiltering(1, 6);
    glGetSamplerParameteriv(t.getSampler(), GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    t.setSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glGetSamplerParameteriv(t.getSampler(), GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);

    // Binding leaves unit 2 active, and the texture and sampler queries below both refer to the
    // active unit, so they read unit 2.
    t.bind(2);
    GLint active = 0, bound = 0, sampler = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    EXPECT_EQ(active, GL_TEXTURE2);
    EXPECT_EQ(static_cast<GLuint>(bound), t.getTexture());
    EXPECT_EQ(static_cast<GLuint>(sampler), t.getSampler());
    glBindSampler(2, 0);
    // Must come before unit 0 is selected again, because glBindTexture acts on the active unit;
    // glBindSampler names its unit itself.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // A moved texture hands over its names; the source holds none.
    COGLTexture moved(std::move(t));
    EXPECT_EQ(t.getTexture(), 0u);
    EXPECT_EQ(t.getSampler(), 0u);
    // Saved before the release so that GL can be asked about the sampler afterwards.
    const GLuint sam = moved.getSampler();
    moved.release();
    EXPECT_FALSE(glIsSampler(sam));
    // The emptied source can be used again and gets a new texture name.
    t.generate();
    EXPECT_NE(t.getTexture(), 0u);
    t.release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
