#version 150 core
// The normals of a surface whose triangles share their vertices: for every
// triangle, one line per corner along the triangle's normal (from
// "faceNormalMap", three floats per triangle in drawing order),
// "normLengthFaktor" scene units long, coloured from "firstColour" at the
// vertex to "secondColour" at the tip, as ADS_normals.geo draws the normal
// of each corner of a surface stored per corner.
layout(triangles) in;
layout(line_strip, max_vertices = 6) out;

uniform mat4 ProjectionMatrix;
uniform mat3 NormalMatrix;
uniform float normLengthFaktor;
uniform vec4 firstColour;
uniform vec4 secondColour;
uniform samplerBuffer faceNormalMap;

out vec4 gColour;

void main()
{
    int first = 3 * gl_PrimitiveIDIn;
    vec3 faceNormal = vec3(texelFetch(faceNormalMap, first).r, texelFetch(faceNormalMap, first + 1).r,
                           texelFetch(faceNormalMap, first + 2).r);
    vec3 eyeNormal = NormalMatrix * faceNormal;
    for (int i = 0; i < 3; ++i)
    {
        vec3 n = eyeNormal;
        float len = length(n);
        n = len > 0.0 ? n / len : vec3(0.0);
        vec4 base = gl_in[i].gl_Position;
        vec4 from = ProjectionMatrix * base;
        vec4 to = ProjectionMatrix * (base + vec4(n * normLengthFaktor, 0.0));

        // A normal seen end-on has no length on screen: it is left out,
        // because some rasterisers turn a zero-length smoothed line into
        // stray strokes.
        vec2 d = to.xy / to.w - from.xy / from.w;
        if (dot(d, d) > 1e-12)
        {
            gColour = firstColour;
            gl_Position = from;
            EmitVertex();
            gColour = secondColour;
            gl_Position = to;
            EmitVertex();
            EndPrimitive();
        }
    }
}
