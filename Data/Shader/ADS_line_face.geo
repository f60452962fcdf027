#version 150 core
// Passes each triangle through and gives its corners barycentric
// coordinates, from which the fragment shader finds the edges (wireframe).
// With "faceNormals" 1 the corners of a triangle share vertices with other
// triangles and all three take the triangle's normal from "faceNormalMap"
// (three floats per triangle, in drawing order). Built with SHARED_VERTICES
// (surfaces whose triangles share their vertices) it passes the primitive
// number on instead, and the fragment stage reads the normal itself.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

uniform mat3 NormalMatrix;
uniform int faceNormals;
uniform samplerBuffer faceNormalMap;

in vec3 vEyePosition[];
in vec3 vEyeNormal[];
in vec3 vColour[];

out vec3 gEyePosition;
#ifndef SHARED_VERTICES
out vec3 gEyeNormal;
#endif
out vec3 gColour;
noperspective out vec3 gEdge;

void main()
{
#ifndef SHARED_VERTICES
    vec3 faceNormal = vec3(0.0);
    if (faceNormals == 1)
    {
        int first = 3 * gl_PrimitiveIDIn;
        vec3 n = vec3(texelFetch(faceNormalMap, first).r, texelFetch(faceNormalMap, first + 1).r,
                      texelFetch(faceNormalMap, first + 2).r);
        faceNormal = NormalMatrix * n;
    }
#endif
    for (int i = 0; i < 3; ++i)
    {
        gEyePosition = vEyePosition[i];
#ifdef SHARED_VERTICES
        gl_PrimitiveID = gl_PrimitiveIDIn;
#else
        gEyeNormal = faceNormals == 1 ? faceNormal : vEyeNormal[i];
#endif
        gColour = vColour[i];
        gEdge = vec3(0.0);
        gEdge[i] = 1.0;
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
