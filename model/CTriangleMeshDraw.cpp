// Drawing of a triangle mesh: every visible layer with its explosion offset,
// in the points, faces-and-lines and normals passes of the canvas.
#include "model/CTriangleMesh.h"

#include "model/IDisplay.h"

void CTriangleMesh::draw(COGLCamera* camera, int texture, int pass)
{
    if (!visible || !canvas || !camera)
        return;
    const glm::vec3 centre = canvas->getSceneCentre();
    const float explosion = canvas->getExplosionValue();
    for (CTriangleLayer* layer : layers)
    {
        if (!layer->visible)
            continue;
        // A colour changed while no context was current reaches the texture now.
        layer->refreshColourTexture();
        if (layer->gl.vertexArray == 0 || layer->gl.indexCount == 0)
            continue;
        canvas->setModelTranslation(
            camera, glm::vec3(-centre.x, static_cast<float>(layer->explosionLevel) * explosion - centre.y, -centre.z));
        canvas->drawSurfacePass(layer->gl, pass, texture, layer->perVertexColour);
    }
}
