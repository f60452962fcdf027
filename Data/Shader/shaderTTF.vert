#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Text: one textured quad per character. Position in the camera's frame
// (pixels or world units), texture coordinate of the glyph texture.
layout(location = 0) in vec2 vVertex;
layout(location = 1) in vec2 vUV;

uniform mat4 MVP;

out vec2 uv;

void main()
{
    uv = vUV;
    gl_Position = MVP * vec4(vVertex, 0.0, 1.0);
}
