#version 150 core
// Passes each triangle through and gives its corners barycentric
// coordinates, from which the fragment stage finds the edges (wireframe).
// Built with FLAT_NORMAL (surfaces whose triangles share their vertices),
// the whole triangle takes the normal of its last corner, which the upload
// gives each triangle as its face normal; built with PLANE_NORMAL as well
// (surfaces that store no normals), the normal of the triangle's plane,
// found from its corners as a face normal is: the cross product of the
// edges from the first corner to the second and to the third, which points
// to the side the corners run counter-clockwise around. NO_VERTEX_COLOUR,
// NO_EYE_POSITION and LINES_ONLY leave out what ADS_line_face.frag built
// alike does not read.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

#ifndef LINES_ONLY
#ifndef NO_EYE_POSITION
in vec3 vEyePosition[];
out vec3 gEyePosition;
#endif
#ifndef NO_VERTEX_COLOUR
in vec3 vColour[];
out vec3 gColour;
#endif
#ifdef PLANE_NORMAL
uniform mat3 NormalMatrix;
in vec3 vPosition[];
#else
in vec3 vEyeNormal[];
#endif
#ifdef FLAT_NORMAL
flat out vec3 gEyeNormal;
#else
out vec3 gEyeNormal;
#endif
#endif
noperspective out vec3 gEdge;

void main()
{
#if defined(PLANE_NORMAL) && !defined(LINES_ONLY)
    vec3 planeNormal = NormalMatrix * cross(vPosition[1] - vPosition[0], vPosition[2] - vPosition[0]);
#endif
    for (int i = 0; i < 3; ++i)
    {
#ifndef LINES_ONLY
#ifndef NO_EYE_POSITION
        gEyePosition = vEyePosition[i];
#endif
#ifndef NO_VERTEX_COLOUR
        gColour = vColour[i];
#endif
#if defined(PLANE_NORMAL)
        gEyeNormal = planeNormal;
#elif defined(FLAT_NORMAL)
        gEyeNormal = vEyeNormal[2];
#else
        gEyeNormal = vEyeNormal[i];
#endif
#endif
        gEdge = vec3(0.0);
        gEdge[i] = 1.0;
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
