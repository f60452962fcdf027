#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Normals: every vertex becomes a line along its normal in the geometry
// shader. Built with PLANE_NORMAL (surfaces that store no normals), the
// position is handed on instead, from which the geometry stage finds the
// normal of each triangle's plane.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexTexCoord;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 ModelViewMatrix;
uniform mat3 NormalMatrix;

#ifdef PLANE_NORMAL
out vec3 vPosition;
#else
out vec3 vEyeNormal;
#endif

void main()
{
#ifdef PLANE_NORMAL
    vPosition = VertexPosition;
#else
    vEyeNormal = NormalMatrix * VertexNormal;
#endif
    gl_Position = ModelViewMatrix * vec4(VertexPosition, 1.0);
}
