#version 150 core
#extension GL_ARB_explicit_attrib_location : require
in vec4 gColour;

layout(location = 0) out vec4 fragColour;

void main()
{
    fragColour = gColour;
}
