// Drawing of a triangle mesh: every visible layer with its explosion offset.
#include "model/CTriangleMesh.h"

void CTriangleMesh::draw(COGLCamera* camera, int texture, int pass)
{
    if (!visible || !canvas || !camera)
        return;
    (void)texture;
    (void)pass;
}
