#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Round points in the point colour (the texture bound to unit 0).
in vec2 gCorner;

uniform sampler2D pointTextureMap;

layout(location = 0) out vec4 fragColour;

void main()
{
    if (dot(gCorner, gCorner) > 1.0)
        discard;
    fragColour = vec4(texture(pointTextureMap, vec2(0.5)).rgb, 1.0);
}
