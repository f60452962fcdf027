#version 150 core
#extension GL_ARB_explicit_attrib_location : require
in vec2 uv;

// Not registered by name: samplers start on unit 0, where the drawables bind
// their colour texture.
uniform sampler2D textureMap;

layout(location = 0) out vec4 fragColour;

void main()
{
    fragColour = vec4(texture(textureMap, uv).rgb, 1.0);
}
