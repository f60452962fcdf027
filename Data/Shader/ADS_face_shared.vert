#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Faces without lines of surfaces whose triangles share their vertices
// (before ADS_face.frag built alike, with FLAT_NORMAL), without a geometry
// stage. The upload gives every triangle a last corner of its own whose
// normal is the face normal; the last corner is the provoking vertex of
// GL's default convention, so what this stage computes there reaches every
// fragment of its triangle as it is.
// Built with LIGHT_PER_TRIANGLE (every light directional), the light of
// the triangle is computed here once, for both sides, and multiplied by the
// object's single colour: the fragments only choose a side and multiply by
// their interpolated per-vertex colour (white without one). Without it the
// fragments light themselves (point lights need each fragment's position).
#include "ADS_lighting.glsl"

layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexTexCoord;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 ModelViewMatrix;
uniform mat3 NormalMatrix;
uniform mat4 MVP;

out vec3 gColour;
#ifdef LIGHT_PER_TRIANGLE
uniform int perVertex;
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

flat out vec3 gFrontLit;
flat out vec3 gBackLit;
#else
out vec3 gEyePosition;
flat out vec3 gEyeNormal;
#endif

void main()
{
    vec3 eyePosition = (ModelViewMatrix * vec4(VertexPosition, 1.0)).xyz;
    gl_Position = MVP * vec4(VertexPosition, 1.0);
#ifdef LIGHT_PER_TRIANGLE
    vec3 single = vec3(1.0);
    if (perVertex == 1)
        gColour = VertexTexCoord;
    else
    {
        gColour = vec3(1.0);
        single = texelFetch(meshTextureMap, ivec2(0), 0).rgb;
    }
    if (numLights <= 0)
    {
        gFrontLit = single;
        gBackLit = single;
    }
    else
    {
        vec3 front, back;
        lightBothSides(unitNormal(NormalMatrix * VertexNormal), eyePosition, front, back);
        gFrontLit = single * front;
        gBackLit = single * back;
    }
#else
    gEyePosition = eyePosition;
    gEyeNormal = NormalMatrix * VertexNormal;
    gColour = VertexTexCoord;
#endif
}
