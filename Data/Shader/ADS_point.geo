#version 150 core
// Expands each point (in eye space) to a square of half side "Size2" (a
// length in scene units that covers half the point size in pixels).
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 ProjectionMatrix;
uniform float Size2;

out vec2 gCorner;

void main()
{
    vec4 centre = gl_in[0].gl_Position;
    vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i)
    {
        gCorner = corners[i];
        gl_Position = ProjectionMatrix * (centre + vec4(corners[i] * Size2, 0.0, 0.0));
        EmitVertex();
    }
    EndPrimitive();
}
