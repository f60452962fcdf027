#version 150 core
#extension GL_ARB_explicit_attrib_location : require
#ifdef GL_ARB_shader_viewport_layer_array
#extension GL_ARB_shader_viewport_layer_array : enable
#endif
// Faces without lines of surfaces whose triangles share their vertices,
// without a geometry stage: the fragment stage (ADS_face.frag built with
// SHARED_VERTICES) takes each triangle's normal from the face normal table.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexTexCoord;

uniform mat4 ModelViewMatrix;
uniform mat4 MVP;

out vec3 gEyePosition;
out vec3 gColour;

void main()
{
    gEyePosition = (ModelViewMatrix * vec4(VertexPosition, 1.0)).xyz;
    gColour = VertexTexCoord;
    gl_Position = MVP * vec4(VertexPosition, 1.0);
#ifdef GL_ARB_shader_viewport_layer_array
    // Naming the (only) viewport makes Mesa's software rasteriser map to the
    // window after the vertex stage, in the same steps as behind a geometry
    // stage, so these faces cover exactly the pixels that the program with
    // a geometry stage (608) covers.
    gl_ViewportIndex = 0;
#endif
}
