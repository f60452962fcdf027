#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit faces without lines (render modes that draw no edges): the faces of
// ADS_line_face.frag. After ADS_face.geo (surfaces stored per corner) the
// normal is interpolated between the corners; built with FLAT_NORMAL after
// ADS_face_shared.vert (surfaces whose triangles share their vertices),
// every fragment of a triangle takes the normal of its last corner, and
// with LIGHT_PER_TRIANGLE as well the light that stage computed there.
layout(location = 0) out vec4 fragColour;

in vec3 gColour;
#ifdef LIGHT_PER_TRIANGLE
flat in vec3 gFrontLit;
flat in vec3 gBackLit;

void main()
{
    fragColour = vec4(clamp(gColour * (gl_FrontFacing ? gFrontLit : gBackLit), 0.0, 1.0), 1.0);
}
#else
#include "ADS_lighting.glsl"

uniform int perVertex;
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

in vec3 gEyePosition;
#ifdef FLAT_NORMAL
flat in vec3 gEyeNormal;
#else
in vec3 gEyeNormal;
#endif

void main()
{
    vec3 base = perVertex == 1 ? gColour : texture(meshTextureMap, vec2(0.5)).rgb;
    fragColour = vec4(shade(base, gEyeNormal, gEyePosition, gl_FrontFacing), 1.0);
}
#endif
