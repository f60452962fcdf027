#version 150 core
// A line from the vertex along its unit normal, "normLengthFaktor" scene
// units long, coloured from "firstColour" at the vertex to "secondColour" at
// the tip.
layout(points) in;
layout(line_strip, max_vertices = 2) out;

uniform mat4 ProjectionMatrix;
uniform float normLengthFaktor;
uniform vec4 firstColour;
uniform vec4 secondColour;

in vec3 vEyeNormal[];

out vec4 gColour;

void main()
{
    vec3 n = vEyeNormal[0];
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0);
    vec4 base = gl_in[0].gl_Position;
    vec4 from = ProjectionMatrix * base;
    vec4 to = ProjectionMatrix * (base + vec4(n * normLengthFaktor, 0.0));

    // A normal seen end-on has no length on screen: it is left out rather
    // than drawn as a dot.
    vec2 d = to.xy / to.w - from.xy / from.w;
    if (!(dot(d, d) > 1e-12))
        return;

    gColour = firstColour;
    gl_Position = from;
    EmitVertex();
    gColour = secondColour;
    gl_Position = to;
    EmitVertex();
    EndPrimitive();
}
