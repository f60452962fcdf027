#pragma once
#include "view3d/OGLIncludes.h"

// One 2D texture with an optional sampler object. One-colour textures
// (createFromColour) feed single colours to the shader programs; glyph
// textures (upload) carry a sampler with their own filtering. Destroying the
// object releases nothing: owners call release() while the context is current.
// Move-only, so no two objects ever hold the same GL names.
class COGLTexture
{
public:
    COGLTexture();
    ~COGLTexture();
    COGLTexture(const COGLTexture&) = delete;
    COGLTexture& operator=(const COGLTexture&) = delete;
    COGLTexture(COGLTexture&& other) noexcept;
    COGLTexture& operator=(COGLTexture&& other) noexcept;

    // Gets a texture name once; does nothing when the texture has one.
    void generate();
    // Level 0 from the bytes (internal format GL_RGB for GL_RGB/GL_BGR
    // sources, else the source format), optional mipmaps, and a new sampler.
    void upload(const unsigned char* data, int width, int height, int depth, GLenum format, bool mipmaps);
    void setSamplerParameter(GLenum parameter, GLint value);
    // Codes 0/1: magnification nearest/linear; 2-6: minification nearest,
    // linear, nearest-mipmap-nearest, linear-mipmap-nearest,
    // linear-mipmap-linear. Other codes change nothing; both are stored.
    void setFiltering(int magnification, int minification);
    // Binds texture and sampler to the unit (GL_TEXTURE0 + unit).
    void bind(int unit);
    // Deletes sampler and texture and sets their names to 0.
    void release();
    // A 256 x 256 image of one colour with mipmaps (opaque RGBA texels).
    void createFromColour(unsigned char red, unsigned char green, unsigned char blue);
    // The same image into any texture name (not 0), for textures held
    // outside a COGLTexture (the model's GLMeshHandles).
    static void fillWithColour(GLuint texture, unsigned char red, unsigned char green, unsigned char blue);

    GLuint getTexture() const { return m_texture; }
    GLuint getSampler() const { return m_sampler; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getDepth() const { return m_depth; }
    bool hasMipmaps() const { return m_mipmaps; }
    int getMinification() const { return m_minification; }
    int getMagnification() const { return m_magnification; }

private:
    static constexpr int kColourSize = 256;

    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    GLuint m_texture = 0;
    GLuint m_sampler = 0;
    bool m_mipmaps = false;
    int m_minification = 0;
    int m_magnification = 0;
};
