#version 150 core
// Passes each triangle through and gives its corners barycentric
// coordinates, from which the fragment shader finds the edges (wireframe).
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

in vec3 vEyePosition[];
in vec3 vEyeNormal[];
in vec3 vColour[];

out vec3 gEyePosition;
out vec3 gEyeNormal;
out vec3 gColour;
noperspective out vec3 gEdge;

void main()
{
    for (int i = 0; i < 3; ++i)
    {
        gEyePosition = vEyePosition[i];
        gEyeNormal = vEyeNormal[i];
        gColour = vColour[i];
        gEdge = vec3(0.0);
        gEdge[i] = 1.0;
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
