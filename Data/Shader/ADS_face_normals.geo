#version 150 core
// The normals of a surface whose triangles share their vertices (after
// ADS_normals.vert): for every triangle, one line per corner along the
// normal of its last corner (the triangle's face normal in that upload),
// "normLengthFaktor" scene units long, coloured from "firstColour" at the
// vertex to "secondColour" at the tip, as ADS_normals.geo draws the normal
// of each corner of a surface stored per corner. Built with PLANE_NORMAL
// (surfaces that store no normals), along the normal of the triangle's
// plane, found from its corners as a face normal is (see
// ADS_line_face.geo).
layout(triangles) in;
layout(line_strip, max_vertices = 6) out;

uniform mat4 ProjectionMatrix;
uniform float normLengthFaktor;
uniform vec4 firstColour;
uniform vec4 secondColour;

#ifdef PLANE_NORMAL
uniform mat3 NormalMatrix;
in vec3 vPosition[];
#else
in vec3 vEyeNormal[];
#endif

out vec4 gColour;

void main()
{
#ifdef PLANE_NORMAL
    vec3 n = NormalMatrix * cross(vPosition[1] - vPosition[0], vPosition[2] - vPosition[0]);
#else
    vec3 n = vEyeNormal[2];
#endif
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0);
    for (int i = 0; i < 3; ++i)
    {
        vec4 base = gl_in[i].gl_Position;
        vec4 from = ProjectionMatrix * base;
        vec4 to = ProjectionMatrix * (base + vec4(n * normLengthFaktor, 0.0));

        // A normal seen end-on has no length on screen: it is left out
        // rather than drawn as a dot.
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
