// Drawing of a triangle mesh: every visible layer with its explosion offset,
// in the points, faces-and-lines and normals passes of the canvas.
#include "model/CTriangleMesh.h"

#include "view3d/CBasicOpenGLWindow.h"

void CTriangleMesh::draw(COGLCamera* camera, int texture, int pass)
{
    if (!visible || !canvas || !camera)
        return;
    const glm::vec3 centre = canvas->getSceneCentre();
    const float explosion = canvas->explosionValue;
    for (CTriangleLayer* layer : layers)
    {
        if (!layer->visible)
            continue;
        // A colour changed while no context was current reaches the texture now.
        layer->refreshColourTexture();
        if (layer->vertexArray == 0 || layer->indexCount == 0)
            continue;
        camera->computeModelMatrix(-centre.x, static_cast<float>(layer->explosionLevel) * explosion - centre.y,
                                   -centre.z, false, false);
        glBindVertexArray(layer->vertexArray);
        if (pass == CBasicOpenGLWindow::PASS_NORMALS)
        {
            // The normals program turns every corner into its normal line.
            canvas->setCameraMatrices(CBasicOpenGLWindow::PROGRAM_NORMALS, true);
            glDrawElements(GL_POINTS, layer->indexCount, GL_UNSIGNED_INT, nullptr);
            glBindVertexArray(0);
            continue;
        }
        GLenum primitive = GL_POINTS;
        int program = 0;
        if (pass == CBasicOpenGLWindow::PASS_FACES)
        {
            program = CBasicOpenGLWindow::PROGRAM_LINE_FACE;
            primitive = GL_TRIANGLES;
        }
        else if (pass == CBasicOpenGLWindow::PASS_POINTS)
        {
            program = CBasicOpenGLWindow::PROGRAM_POINTS;
        }
        if (program)
            canvas->setCameraMatrices(program, true);
        if (texture == -1)
        {
            // "perVertex" of the program in use (the faces program in the
            // faces pass, where the canvas passes -1).
            COGLShader* shader = canvas->getShader(program ? program : CBasicOpenGLWindow::PROGRAM_LINE_FACE);
            const GLint location = shader ? shader->GetUniformLocation("perVertex") : -1;
            if (layer->perVertexColour)
            {
                glUniform1i(location, 1);
            }
            else
            {
                glUniform1i(location, 0);
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, layer->colourTexture.getTexture());
            }
            glDrawElements(primitive, layer->indexCount, GL_UNSIGNED_INT, nullptr);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        else
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
            glDrawElements(primitive, layer->indexCount, GL_UNSIGNED_INT, nullptr);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glBindVertexArray(0);
    }
}
