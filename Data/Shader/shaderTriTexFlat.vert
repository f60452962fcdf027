#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Flat textured lines and triangles: no lighting, the colour comes from the
// texture bound to unit 0.
layout(location = 0) in vec3 vVertex;
layout(location = 1) in vec2 vUV;

uniform mat4 MVP;

out vec2 uv;

void main()
{
    uv = vUV;
    gl_Position = MVP * vec4(vVertex, 1.0);
}
