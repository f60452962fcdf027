#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Faces without lines of shared-vertex surfaces, lit by directional lights
// and coloured by the object's texture (no per-vertex colours): each
// triangle takes its face normal as the flat attribute of its last corner,
// which the upload gives every triangle a vertex of its own for.
//
// The window position of each corner is worked out here, in the steps and
// roundings that Mesa's software rasteriser uses behind a geometry stage
// (divide by w, times the half viewport, then the offset). The display
// draws with a viewport centred on the same point whose half sizes are
// powers of two (vpToClip = 2 / those sizes), so the rasteriser's own
// mapping multiplies exactly and adds the same offset: the faces cover the
// same pixels at the same depths as with the other faces programs, without
// the per-triangle cost of a geometry stage or primitive numbers. With w = 1
// nothing is interpolated with perspective; the fragment stage needs only
// the flat normal.
layout(location = 0) in vec3 VertexPosition;
layout(location = 2) in vec3 VertexNormal;

uniform mat4 MVP;
uniform mat3 NormalMatrix;
uniform vec2 vpHalf;   // half width and height of the viewport drawn into
uniform vec2 vpToClip; // 2 / the power-of-two sizes of the viewport set

flat out vec3 gEyeNormal;

void main()
{
    gEyeNormal = NormalMatrix * VertexNormal;
    vec4 clip = MVP * vec4(VertexPosition, 1.0);
    float inverseW = 1.0 / clip.w;
    vec3 ndc = clip.xyz * inverseW;
    vec2 halfWindow = ndc.xy * vpHalf;
    gl_Position = vec4(halfWindow * vpToClip, ndc.z, 1.0);
}
