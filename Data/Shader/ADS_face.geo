#version 150 core
// Faces without lines: passes each triangle through as ADS_line_face.geo
// does, without the barycentric coordinates of its corners (no edges are
// drawn). With "faceNormals" 1 the corners of a triangle share vertices with other
// triangles and all three take the triangle's normal from "faceNormalMap"
// (three floats per triangle, in drawing order).
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

uniform mat3 NormalMatrix;
uniform int faceNormals;
uniform samplerBuffer faceNormalMap;

in vec3 vEyePosition[];
in vec3 vEyeNormal[];
in vec3 vColour[];

out vec3 gEyePosition;
out vec3 gEyeNormal;
out vec3 gColour;

void main()
{
    vec3 faceNormal = vec3(0.0);
    if (faceNormals == 1)
    {
        int first = 3 * gl_PrimitiveIDIn;
        vec3 n = vec3(texelFetch(faceNormalMap, first).r, texelFetch(faceNormalMap, first + 1).r,
                      texelFetch(faceNormalMap, first + 2).r);
        faceNormal = NormalMatrix * n;
    }
    for (int i = 0; i < 3; ++i)
    {
        gEyePosition = vEyePosition[i];
        gEyeNormal = faceNormals == 1 ? faceNormal : vEyeNormal[i];
        gColour = vColour[i];
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
