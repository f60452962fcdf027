#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Normals: every vertex becomes a line along its normal in the geometry
// shader.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexTexCoord;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 ModelViewMatrix;
uniform mat3 NormalMatrix;

out vec3 vEyeNormal;

void main()
{
    vEyeNormal = NormalMatrix * VertexNormal;
    gl_Position = ModelViewMatrix * vec4(VertexPosition, 1.0);
}
