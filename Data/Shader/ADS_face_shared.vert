#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Faces without lines of surfaces whose triangles share their vertices
// (before ADS_face.frag built with FLAT_NORMAL), without a geometry stage.
// The upload gives every triangle a last corner of its own whose normal is
// the face normal; the last corner is the provoking vertex of GL's default
// convention, so that normal reaches every fragment of its triangle as it
// is. Positions, colours and eye positions are those of any other program.
// Built with NO_VERTEX_COLOUR (no per-vertex colours drawn) or
// NO_EYE_POSITION (no point lights), the colour or the eye position is not
// handed on: each value handed on costs the rasteriser work per triangle.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexTexCoord;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 ModelViewMatrix;
uniform mat3 NormalMatrix;
uniform mat4 MVP;

#ifndef NO_EYE_POSITION
out vec3 gEyePosition;
#endif
#ifndef NO_VERTEX_COLOUR
out vec3 gColour;
#endif
flat out vec3 gEyeNormal;

void main()
{
#ifndef NO_EYE_POSITION
    gEyePosition = (ModelViewMatrix * vec4(VertexPosition, 1.0)).xyz;
#endif
    gEyeNormal = NormalMatrix * VertexNormal;
#ifndef NO_VERTEX_COLOUR
    gColour = VertexTexCoord;
#endif
    gl_Position = MVP * vec4(VertexPosition, 1.0);
}
