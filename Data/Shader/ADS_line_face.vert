#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit faces and lines of surfaces and grids. Attribute 1 carries the
// per-vertex colour (used when "perVertex" is 1), attribute 2 the normal.
// Built with NO_VERTEX_COLOUR, NO_EYE_POSITION or LINES_ONLY (see
// ADS_line_face.frag), the values those builds do not use are not handed on.
// Built with PLANE_NORMAL (surfaces that store no normals), the position is
// handed on instead of the normal, from which the geometry stage finds the
// normal of each triangle's plane.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexTexCoord;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 ModelViewMatrix;
uniform mat3 NormalMatrix;
uniform mat4 MVP;

#ifndef LINES_ONLY
#ifndef NO_EYE_POSITION
out vec3 vEyePosition;
#endif
#ifndef NO_VERTEX_COLOUR
out vec3 vColour;
#endif
#ifdef PLANE_NORMAL
out vec3 vPosition;
#else
out vec3 vEyeNormal;
#endif
#endif

void main()
{
#ifndef LINES_ONLY
#ifndef NO_EYE_POSITION
    vEyePosition = (ModelViewMatrix * vec4(VertexPosition, 1.0)).xyz;
#endif
#ifndef NO_VERTEX_COLOUR
    vColour = VertexTexCoord;
#endif
#ifdef PLANE_NORMAL
    vPosition = VertexPosition;
#else
    vEyeNormal = NormalMatrix * VertexNormal;
#endif
#endif
    gl_Position = MVP * vec4(VertexPosition, 1.0);
}
