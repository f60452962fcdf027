// The pass logic every surface shares: which program takes the matrices,
// which primitive is drawn and which texture colours it.
#include "model/IDisplay.h"

#include <wx/log.h>

// The normals pass is drawn apart and returns early. The other passes first settle primitive,
// program and index range, then share the draw at the end; a pass that is neither faces nor points
// keeps program 0 and so uploads no matrices.
void IDisplay::drawSurfacePass(const GLMeshHandles& gl, int pass, int texture, bool perVertex)
{
    if (pass == PASS_NORMALS)
    {
        // The normal lines come out of a geometry stage, which the software
        // rasteriser cannot smooth reliably (see the header).
        const bool smoothed = smoothLines(false);
        if (gl.sharedVertices() || gl.planeStrips())
        {
            // The caller selected program 606 for the pass; the corners of
            // shared vertices take their normals from their triangles (the
            // triangle's last corner, or its plane).
            const int program = gl.planeStrips() ? PROGRAM_PLANE_NORMALS : PROGRAM_FACE_NORMALS;
            // The program has to be current before its matrices are uploaded, so the order of
            // these two calls matters.
            useShader(program);
            setCameraMatrices(program, true);
            drawElements(gl, gl.planeStrips() ? Primitive::TriangleStrip : Primitive::Triangles, 0, 0, 0, -1);
            // Selects the pass's own program again, because the branch below draws with 606
            // without selecting it.
            useShader(PROGRAM_NORMALS);
        }
        else
        {
            setCameraMatrices(PROGRAM_NORMALS, true);
            // Draws all indexCount indices, not the shorter list of point indices: corners at one
            // position can have different normals, and each needs its own line.
            drawElements(gl, Primitive::Points, 0, 0, 0, -1);
        }
        smoothLines(smoothed);
        return;
    }
    Primitive primitive = Primitive::Points;
    int program = 0;
    int passProgram = 0;
    if (pass == PASS_FACES)
    {
        // A texture other than the record's own leaves "perVertex" as it
        // was set before, so the program must be able to take either.
        program = facesProgram(gl, texture == -1 ? perVertex : true);
        if (program != PROGRAM_LINE_FACE)
        {
            // The caller has already selected 604, so only another program is selected here;
            // passProgram remembers that 604 must come back after the draw.
            useShader(program);
            passProgram = PROGRAM_LINE_FACE;
        }
        primitive = gl.planeStrips() ? Primitive::TriangleStrip : Primitive::Triangles;
    }
    else if (pass == PASS_POINTS)
    {
        program = PROGRAM_POINTS;
    }
    // The points pass does not select 605 itself: it relies on the caller having made it current.
    if (program)
        setCameraMatrices(program, true);
    int first = 0;
    int count = -1;
    if (pass == PASS_POINTS && gl.pointIndexCount > 0)
    {
        // The point indices lie directly behind the primitives' indices. With indexCount 6 and
        // pointIndexCount 4 the draw covers indices 6 to 9.
        first = gl.indexCount;
        count = gl.pointIndexCount;
    }
    if (texture == -1)
    {
        // A pass without a program of its own sets the uniform in 604. Texture 0 then binds
        // nothing when the colour buffer supplies the colours.
        setPerVertexColour(program ? program : PROGRAM_LINE_FACE, perVertex);
        drawElements(gl, primitive, perVertex ? 0u : gl.texture, 1, first, count);
    }
    else
    {
        drawElements(gl, primitive, static_cast<unsigned int>(texture), 0, first, count);
    }
    if (passProgram)
        useShader(passProgram);
}

// Each block counts for four buffer numbers in the messages: block 2 reports its positions as 8,
// its texture coordinates as 9 and its indices as 10.
bool IDisplay::checkSurfaceUpload(const UploadResult& result, int block, std::size_t positionBytes,
                                  std::size_t colourBytes, std::size_t indexBytes)
{
    switch (result.step)
    {
    case UploadResult::Done:
        return true;
    case UploadResult::VertexArray:
    case UploadResult::Positions:
        wxLogError(wxS("OpenGL error %d recieved while creating vertex buffer %d with a size of %d. Operation aborted."),
                   result.glError, 4 * block, static_cast<int>(positionBytes));
        return false;
    case UploadResult::Colours:
        wxLogError(wxS("OpenGL error %d recieved while creating texture coordinates buffer %d with a size of %d. ")
                   wxS("Operation aborted."),
                   result.glError, 4 * block + 1, static_cast<int>(colourBytes));
        return false;
    case UploadResult::Normals:
        wxLogError(wxS("OpenGL error %d recieved while creating normal buffer. Operation aborted."), result.glError);
        return false;
    case UploadResult::Indices:
        wxLogError(wxS("OpenGL error %d recieved while creating index buffer %d with a size of %d. Operation aborted."),
                   result.glError, 4 * block + 2, static_cast<int>(indexBytes));
        return false;
    // An exception carries no GL error code, so it leaves the switch for the general text below.
    case UploadResult::Exception:
        break;
    }
    wxLogError(wxS("Error creating 3D content."));
    return false;
}

// Unlike the surface check, this one has no block number, so the buffer numbers in its messages
// are constants.
bool IDisplay::checkLineUpload(const UploadResult& result, std::size_t positionBytes)
{
    const int bytes = static_cast<int>(positionBytes);
    switch (result.step)
    {
    case UploadResult::Done:
        return true;
    case UploadResult::VertexArray:
        wxLogError(wxS("%d"), result.glError);
        return false;
    case UploadResult::Positions:
        wxLogError(wxS("OpenGL error %d recieved while creating vertex buffer %d with a size of %d. Operation aborted."),
                   result.glError, 0, bytes);
        return false;
    case UploadResult::Colours:
    // Line layouts carry no normals, so this step has no text of its own and shares the one for
    // attribute 1.
    case UploadResult::Normals:
        wxLogError(wxS("OpenGL error %d recieved while creating texture coordinates buffer %d with a size of %d. ")
                   wxS("Operation aborted."),
                   result.glError, 1, bytes);
        return false;
    case UploadResult::Indices:
        wxLogError(wxS("OpenGL error %d recieved while creating index buffer %d with a size of %d. Operation aborted."),
                   result.glError, 3, bytes);
        return false;
    case UploadResult::Exception:
        break;
    }
    // The switch has no default label, so a step without a case would also end here and count as a
    // failure.
    wxLogError(wxS("Error creating 3D content."));
    return false;
}
