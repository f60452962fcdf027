#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit faces without lines (render modes that draw no edges): the faces of
// ADS_line_face.frag. After ADS_face.geo (surfaces stored per corner) the
// normal is interpolated between the corners; built with FLAT_NORMAL after
// ADS_face_shared.vert (surfaces whose triangles share their vertices),
// every fragment of a triangle takes the normal of its last corner.
#include "ADS_lighting.glsl"

uniform int perVertex;
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

in vec3 gEyePosition;
in vec3 gColour;
#ifdef FLAT_NORMAL
flat in vec3 gEyeNormal;
#else
in vec3 gEyeNormal;
#endif

layout(location = 0) out vec4 fragColour;

void main()
{
    vec3 base = perVertex == 1 ? gColour : texture(meshTextureMap, vec2(0.5)).rgb;
    fragColour = vec4(shade(base, gEyeNormal, gEyePosition), 1.0);
}
