#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Red-cyan anaglyph: the red channel from the left eye's image, green and
// blue from the right eye's image.
in vec2 uv;

uniform sampler2D leftTextureMap;
uniform sampler2D rightTextureMap;

layout(location = 0) out vec4 fragColour;

void main()
{
    vec4 left = texture(leftTextureMap, uv);
    vec4 right = texture(rightTextureMap, uv);
    fragColour = vec4(left.r, right.g, right.b, 1.0);
}
