#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit faces and the triangle edges drawn in the line colour:
// lineMode 0 and 1 faces, 2 faces and lines, 3 lines only. Built with
// FLAT_NORMAL (after ADS_line_face.geo built alike), every fragment of a
// triangle takes the normal of its last corner. Lighter builds:
// NO_VERTEX_COLOUR colours by the object's colour alone, NO_EYE_POSITION
// lights by directional lights alone, LINES_ONLY draws the edges alone
// (lineMode 3) and reads nothing but the edge distance.
#include "ADS_lighting.glsl"

uniform int lineMode;
uniform int perVertex;
uniform sampler2D lineTextureMap;   // unit 0: the line colour
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

#ifndef LINES_ONLY
#ifdef NO_EYE_POSITION
const vec3 gEyePosition = vec3(0.0);
#else
in vec3 gEyePosition;
#endif
#ifndef NO_VERTEX_COLOUR
in vec3 gColour;
#endif
#ifdef FLAT_NORMAL
flat in vec3 gEyeNormal;
#else
in vec3 gEyeNormal;
#endif
#endif
noperspective in vec3 gEdge;

layout(location = 0) out vec4 fragColour;

// How much of the fragment an edge covers, 0 to 1.
float edgeAmount()
{
    vec3 width = fwidth(gEdge);
    vec3 scaled = vec3(width.x > 0.0 ? gEdge.x / width.x : 1e6,
                       width.y > 0.0 ? gEdge.y / width.y : 1e6,
                       width.z > 0.0 ? gEdge.z / width.z : 1e6);
    float d = min(min(scaled.x, scaled.y), scaled.z);
    return 1.0 - smoothstep(0.5, 1.5, d);
}

void main()
{
    vec3 lineColour = texture(lineTextureMap, vec2(0.5)).rgb;
    // The LINES_ONLY build is drawn with lineMode 3 alone.
    float lineAmount = lineMode == 2 || lineMode == 3 ? edgeAmount() : 0.0;
#ifndef LINES_ONLY
    if (lineMode != 3)
    {
#ifdef NO_VERTEX_COLOUR
        vec3 base = texture(meshTextureMap, vec2(0.5)).rgb;
#else
        vec3 base = perVertex == 1 ? gColour : texture(meshTextureMap, vec2(0.5)).rgb;
#endif
        vec3 face = shade(base, gEyeNormal, gEyePosition);
        fragColour = vec4(mix(face, lineColour, lineAmount), 1.0);
        return;
    }
#endif
    // The edges alone.
    if (lineAmount <= 0.01)
        discard;
    fragColour = vec4(lineColour, 1.0);
}
