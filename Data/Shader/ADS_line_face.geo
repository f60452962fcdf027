#version 150 core
// Passes each triangle through and gives its corners barycentric
// coordinates, from which the fragment stage finds the edges (wireframe).
// Built with FLAT_NORMAL (surfaces whose triangles share their vertices),
// the whole triangle takes the normal of its last corner, which the upload
// gives each triangle as its face normal. Built with LIGHT_PER_TRIANGLE as
// well (every light directional), the triangle is lit here once, for both
// sides, as ADS_face_shared.vert lights it.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

in vec3 vEyePosition[];
in vec3 vEyeNormal[];
in vec3 vColour[];

out vec3 gColour;
noperspective out vec3 gEdge;
#ifdef LIGHT_PER_TRIANGLE
#include "ADS_lighting.glsl"

uniform int lineMode;
uniform int perVertex;
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

flat out vec3 gFrontLit;
flat out vec3 gBackLit;
#else
out vec3 gEyePosition;
#ifdef FLAT_NORMAL
flat out vec3 gEyeNormal;
#else
out vec3 gEyeNormal;
#endif
#endif

void main()
{
#ifdef LIGHT_PER_TRIANGLE
    // Lines alone (lineMode 3) light nothing.
    vec3 single = perVertex == 1 ? vec3(1.0) : texelFetch(meshTextureMap, ivec2(0), 0).rgb;
    vec3 front = vec3(1.0);
    vec3 back = vec3(1.0);
    if (numLights > 0 && lineMode != 3)
        lightBothSides(unitNormal(vEyeNormal[2]), vEyePosition[2], front, back);
    front *= single;
    back *= single;
#endif
    for (int i = 0; i < 3; ++i)
    {
#ifdef LIGHT_PER_TRIANGLE
        gFrontLit = front;
        gBackLit = back;
        gColour = perVertex == 1 ? vColour[i] : vec3(1.0);
#else
        gEyePosition = vEyePosition[i];
#ifdef FLAT_NORMAL
        gEyeNormal = vEyeNormal[2];
#else
        gEyeNormal = vEyeNormal[i];
#endif
        gColour = vColour[i];
#endif
        gEdge = vec3(0.0);
        gEdge[i] = 1.0;
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
