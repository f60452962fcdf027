#version 150 core
// Faces without lines: passes each triangle through as ADS_line_face.geo
// does, without the barycentric coordinates of its corners (no edges are
// drawn).
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

in vec3 vEyePosition[];
in vec3 vEyeNormal[];
in vec3 vColour[];

out vec3 gEyePosition;
out vec3 gEyeNormal;
out vec3 gColour;

void main()
{
    for (int i = 0; i < 3; ++i)
    {
        gEyePosition = vEyePosition[i];
        gEyeNormal = vEyeNormal[i];
        gColour = vColour[i];
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
