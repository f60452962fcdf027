#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Text: the glyph texture holds coverage in its first channel (a depth
// texture samples as (d, 0, 0, 1)); it becomes the alpha of the text colour.
in vec2 uv;

uniform sampler2D gSampler;
uniform vec4 vColour;

layout(location = 0) out vec4 fragColour;

void main()
{
    float coverage = texture(gSampler, uv).r;
    fragColour = vec4(vColour.rgb, vColour.a * coverage);
}
