// The pass logic every surface shares: which program takes the matrices,
// which primitive is drawn and which texture colours it.
#include "model/IDisplay.h"

#include <wx/log.h>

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

bool IDisplay::checkSurfaceUpload(const UploadResult& result, int block, std::size_t positionBytes,
                                  std::size_t colourBytes, std::size_t indexBytes)
{
    switch (result.step)
    {
    case UploadResult::Done:
        return true;
    case UploadResult::VertexArray:
    case UploadResult::Positions:
        wxLogError("OpenGL error %d recieved while creating vertex buffer %d with a size of %d. Operation aborted.",
                   result.glError, 4 * block, static_cast<int>(positionBytes));
        return false;
    case UploadResult::Colours:
        wxLogError("OpenGL error %d recieved while creating texture coordinates buffer %d with a size of %d. "
                   "Operation aborted.",
                   result.glError, 4 * block + 1, static_cast<int>(colourBytes));
        return false;
    case UploadResult::Normals:
        wxLogError("OpenGL error %d recieved while creating normal buffer. Operation aborted.", result.glError);
        return false;
    case UploadResult::Indices:
        wxLogError("OpenGL error %d recieved while creating index buffer %d with a size of %d. Operation aborted.",
                   result.glError, 4 * block + 2, static_cast<int>(indexBytes));
        return false;
    case UploadResult::Exception:
        break;
    }
    wxLogError("Error creating 3D content.");
    return false;
}
