#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit faces without lines (render modes that draw no edges): the faces of
// ADS_line_face.frag. After ADS_face.geo (surfaces stored per corner) the
// normal is interpolated between the corners; built with FLAT_NORMAL after
// ADS_face_shared.vert (surfaces whose triangles share their vertices),
// every fragment of a triangle takes the normal of its last corner.
// NO_VERTEX_COLOUR: coloured by the object's colour alone; NO_EYE_POSITION:
// lit by directional lights alone, which need no position.
#include "ADS_lighting.glsl"

uniform int perVertex;
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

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

layout(location = 0) out vec4 fragColour;

void main()
{
#ifdef NO_VERTEX_COLOUR
    vec3 base = texture(meshTextureMap, vec2(0.5)).rgb;
#else
    vec3 base = perVertex == 1 ? gColour : texture(meshTextureMap, vec2(0.5)).rgb;
#endif
    fragColour = vec4(shade(base, gEyeNormal, gEyePosition), 1.0);
}
