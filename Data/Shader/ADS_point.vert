#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Points: each vertex becomes a small square facing the viewer in the
// geometry shader.
layout(location = 0) in vec3 VertexPosition;

uniform mat4 ModelViewMatrix;

void main()
{
    gl_Position = ModelViewMatrix * vec4(VertexPosition, 1.0);
}
