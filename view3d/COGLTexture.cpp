#include "view3d/COGLTexture.h"

#include <utility>
#include <vector>

COGLTexture::COGLTexture() = default;

COGLTexture::~COGLTexture() = default;

COGLTexture::COGLTexture(COGLTexture&& other) noexcept
{
    *this = std::move(other);
}

COGLTexture& COGLTexture::operator=(COGLTexture&& other) noexcept
{
    if (this != &other)
    {
        // Names this object still held are released by their owner's
        // release(); a move never deletes GL objects.
        m_width = other.m_width;
        m_height = other.m_height;
        m_depth = other.m_depth;
        m_texture = std::exchange(other.m_texture, 0u);
        m_sampler = std::exchange(other.m_sampler, 0u);
        m_mipmaps = other.m_mipmaps;
        m_minification = other.m_minification;
        m_magnification = other.m_magnification;
    }
    return *this;
}

void COGLTexture::generate()
{
    if (m_texture == 0)
        glGenTextures(1, &m_texture);
}

void COGLTexture::upload(const unsigned char* data, int width, int height, int depth, GLenum format, bool mipmaps)
{
    if (m_texture == 0 || width < 1 || height < 1)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const GLint internalFormat = (format == GL_BGR || format == GL_RGB) ? GL_RGB : static_cast<GLint>(format);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, data);
    if (mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    if (m_sampler == 0)
        glGenSamplers(1, &m_sampler);
    m_mipmaps = mipmaps;
    m_width = width;
    m_height = height;
    m_depth = depth;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void COGLTexture::setSamplerParameter(GLenum parameter, GLint value)
{
    if (m_sampler != 0)
        glSamplerParameteri(m_sampler, parameter, value);
}

void COGLTexture::setFiltering(int magnification, int minification)
{
    if (magnification == 0 || magnification == 1)
        setSamplerParameter(GL_TEXTURE_MAG_FILTER, magnification == 0 ? GL_NEAREST : GL_LINEAR);
    static const GLint kMin[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                 GL_LINEAR_MIPMAP_LINEAR};
    if (minification >= 2 && minification <= 6)
        setSamplerParameter(GL_TEXTURE_MIN_FILTER, kMin[minification - 2]);
    m_magnification = magnification;
    m_minification = minification;
}

void COGLTexture::bind(int unit)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindSampler(static_cast<GLuint>(unit), m_sampler);
}

void COGLTexture::release()
{
    if (m_sampler != 0)
        glDeleteSamplers(1, &m_sampler);
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
    m_sampler = 0;
    m_texture = 0;
}

void COGLTexture::createFromColour(unsigned char red, unsigned char green, unsigned char blue)
{
    if (m_texture == 0)
        return;
    fillWithColour(m_texture, red, green, blue);
    m_width = kColourSize;
    m_height = kColourSize;
    m_depth = 3;
}

void COGLTexture::fillWithColour(GLuint texture, unsigned char red, unsigned char green, unsigned char blue)
{
    if (texture == 0)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Every texel holds the colour, so the row order does not matter here.
    // The texels are handed over as opaque RGBA, the texture's own format:
    // GL then copies them as they are, where RGB data was converted texel by
    // texel (what the conversion gives: alpha 255).
    constexpr int kSize = kColourSize;
    std::vector<unsigned char> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = red;
        pixels[i + 1] = green;
        pixels[i + 2] = blue;
        pixels[i + 3] = 255;
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // Levels 0 to 4, each of the one colour: exactly what generating the
    // mipmaps would average them to, without the driver's mipmap pass (on
    // the software renderer its first use costs a shader build of about
    // 150 ms, paid while the program starts).
    constexpr int kLevels = 4;
    for (int level = 0; level <= kLevels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, kSize >> level, kSize >> level, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
