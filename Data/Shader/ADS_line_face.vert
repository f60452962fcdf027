#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit faces and lines of surfaces and grids. Attribute 1 carries the
// per-vertex colour (used when "perVertex" is 1), attribute 2 the normal.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexTexCoord;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 ModelViewMatrix;
uniform mat3 NormalMatrix;
uniform mat4 MVP;

out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec3 vColour;

void main()
{
    vEyePosition = (ModelViewMatrix * vec4(VertexPosition, 1.0)).xyz;
    vEyeNormal = NormalMatrix * VertexNormal;
    vColour = VertexTexCoord;
    gl_Position = MVP * vec4(VertexPosition, 1.0);
}
