#version 150 core
// Passes each triangle through and gives its corners barycentric
// coordinates, from which the fragment stage finds the edges (wireframe).
// Built with FLAT_NORMAL (surfaces whose triangles share their vertices),
// the whole triangle takes the normal of its last corner, which the upload
// gives each triangle as its face normal.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

in vec3 vEyePosition[];
in vec3 vEyeNormal[];
in vec3 vColour[];

out vec3 gEyePosition;
#ifdef FLAT_NORMAL
flat out vec3 gEyeNormal;
#else
out vec3 gEyeNormal;
#endif
out vec3 gColour;
noperspective out vec3 gEdge;

void main()
{
    for (int i = 0; i < 3; ++i)
    {
        gEyePosition = vEyePosition[i];
#ifdef FLAT_NORMAL
        gEyeNormal = vEyeNormal[2];
#else
        gEyeNormal = vEyeNormal[i];
#endif
        gColour = vColour[i];
        gEdge = vec3(0.0);
        gEdge[i] = 1.0;
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
