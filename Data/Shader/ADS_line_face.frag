#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit faces and the triangle edges drawn in the line colour:
// lineMode 0 and 1 faces, 2 faces and lines, 3 lines only. Built with
// FLAT_NORMAL (after ADS_line_face.geo built alike), every fragment of a
// triangle takes the normal of its last corner.
#include "ADS_lighting.glsl"

uniform int lineMode;
uniform int perVertex;
uniform sampler2D lineTextureMap;   // unit 0: the line colour
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

in vec3 gEyePosition;
in vec3 gColour;
#ifdef FLAT_NORMAL
flat in vec3 gEyeNormal;
#else
in vec3 gEyeNormal;
#endif
noperspective in vec3 gEdge;

layout(location = 0) out vec4 fragColour;

void main()
{
    vec3 base = perVertex == 1 ? gColour : texture(meshTextureMap, vec2(0.5)).rgb;

    float lineAmount = 0.0;
    if (lineMode == 2 || lineMode == 3)
    {
        vec3 width = fwidth(gEdge);
        vec3 scaled = vec3(width.x > 0.0 ? gEdge.x / width.x : 1e6,
                           width.y > 0.0 ? gEdge.y / width.y : 1e6,
                           width.z > 0.0 ? gEdge.z / width.z : 1e6);
        float d = min(min(scaled.x, scaled.y), scaled.z);
        lineAmount = 1.0 - smoothstep(0.5, 1.5, d);
    }

    vec3 lineColour = texture(lineTextureMap, vec2(0.5)).rgb;
    if (lineMode == 3)
    {
        if (lineAmount <= 0.01)
            discard;
        fragColour = vec4(lineColour, 1.0);
        return;
    }
    vec3 face = shade(base, gEyeNormal, gEyePosition);
    fragColour = vec4(mix(face, lineColour, lineAmount), 1.0);
}
