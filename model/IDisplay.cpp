// The pass logic every surface shares: which program takes the matrices,
// which primitive is drawn and which texture colours it.
#include "model/IDisplay.h"

void IDisplay::drawSurfacePass(const GLMeshHandles& gl, int pass, int texture, bool perVertex)
{
    if (pass == PASS_NORMALS)
    {
        setCameraMatrices(PROGRAM_NORMALS, true);
        drawElements(gl, Primitive::Points, 0, 0, 0, -1);
        return;
    }
    Primitive primitive = Primitive::Points;
    int program = 0;
    if (pass == PASS_FACES)
    {
        program = PROGRAM_LINE_FACE;
        primitive = Primitive::Triangles;
    }
    else if (pass == PASS_POINTS)
    {
        program = PROGRAM_POINTS;
    }
    if (program)
        setCameraMatrices(program, true);
    if (texture == -1)
    {
        setPerVertexColour(program ? program : PROGRAM_LINE_FACE, perVertex);
        drawElements(gl, primitive, perVertex ? 0u : gl.texture, 1, 0, -1);
    }
    else
    {
        drawElements(gl, primitive, static_cast<unsigned int>(texture), 0, 0, -1);
    }
}
