#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Textured triangles with normals (the marker spheres), lit by a head light.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec2 VertexTexCoord;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 MVP;
uniform mat3 NormalMatrix;
uniform mat4 ModelViewMatrix;

out vec2 uv;
out vec3 eyeNormal;
out vec3 eyePosition;

void main()
{
    uv = VertexTexCoord;
    eyeNormal = NormalMatrix * VertexNormal;
    eyePosition = (ModelViewMatrix * vec4(VertexPosition, 1.0)).xyz;
    gl_Position = MVP * vec4(VertexPosition, 1.0);
}
