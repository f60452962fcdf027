#include "view3d/CGeoSphere.h"
#include "view3d/GLBuffers.h"

#include <vector>

#include "model/CConfiguration.h"
#include "model/CTriangle.h"
#include "model/files/ObjFile.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLStereoCamera.h"

CGeoSphere::CGeoSphere() = default;

CGeoSphere::~CGeoSphere() = default;

void CGeoSphere::createBuffers()
{
    if (m_vao == 0)
    {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(4, m_buffers);
    }
}

void CGeoSphere::deleteBuffers()
{
    deleteVertexArray(m_vao, m_buffers);
    m_triangleCount = 0;
}

void CGeoSphere::setColour(int red, int green, int blue)
{
    m_texture.generate();
    m_texture.createFromColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                               static_cast<unsigned char>(blue));
}

bool CGeoSphere::loadMesh()
{
    createBuffers();
    setColour(255, 0, 0);
    if (!settings)
        return false;
    return loadMeshFrom(settings->geomDir + wxS("geosphere.obj"));
}

bool CGeoSphere::loadMeshFrom(const wxString& path)
{
    createBuffers();
    std::vector<float> positions, texCoords;
    std::vector<CTriangle> triangles;
    if (!loadOBJ(path, positions, texCoords, triangles))
        return false;

    const int vertexCount = static_cast<int>(positions.size() / 3);
    const int texCount = static_cast<int>(texCoords.size() / 2);
    std::vector<float> pos, tex, nrm;
    std::vector<unsigned int> idx;
    pos.reserve(triangles.size() * 9);
    tex.reserve(triangles.size() * 6);
    nrm.reserve(triangles.size() * 9);
    idx.reserve(triangles.size() * 3);
    int used = 0;
    for (const CTriangle& t : triangles)
    {
        const int v[3] = {t.a, t.b, t.c};
        const int vt[3] = {t.textureCorner(0), t.textureCorner(1), t.textureCorner(2)};
        bool valid = true;
        for (int i = 0; i < 3; ++i)
            valid = valid && v[i] >= 0 && v[i] < vertexCount;
        if (!valid)
            continue;
        glm::vec3 p[3];
        for (int i = 0; i < 3; ++i)
        {
            p[i] = glm::vec3(positions[3 * v[i]], positions[3 * v[i] + 1], positions[3 * v[i] + 2]);
            pos.insert(pos.end(), {p[i].x, p[i].y, p[i].z});
            idx.push_back(static_cast<unsigned int>(idx.size()));
            if (vt[i] >= 0 && vt[i] < texCount)
                tex.insert(tex.end(), {texCoords[2 * vt[i]], texCoords[2 * vt[i] + 1]});
            else
                tex.insert(tex.end(), {0.0f, 0.0f});
        }
        const glm::vec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]);
        const float len = glm::length(cross);
        const glm::vec3 n = len > 0.0f ? cross / len : glm::vec3(0.0f, 1.0f, 0.0f);
        for (int i = 0; i < 3; ++i)
            nrm.insert(nrm.end(), {n.x, n.y, n.z});
        ++used;
    }

    glGetError();
    glBindVertexArray(m_vao);
    uploadVertexAttribute(m_buffers[0], 0, 3, pos);
    uploadVertexAttribute(m_buffers[1], 1, 2, tex);
    uploadVertexAttribute(m_buffers[2], 2, 3, nrm);
    uploadIndices(m_buffers[3], idx);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_triangleCount = used;
    return true;
}

void CGeoSphere::draw(COGLCamera* camera, const glm::vec3& p, float size)
{
    if (!camera || m_triangleCount == 0 || m_vao == 0)
        return;
    glDepthFunc(GL_LESS);
    const bool ortho = camera->type != COGLCamera::Perspective;
    camera->computeProjection(ortho, false);
    camera->computeViewMatrix(ortho, false);
    const float y = p.y * camera->exaggeration;
    camera->computeModelMatrixScaled(p.x, y, p.z, size);
    if (camera->anaglyph && canvas && canvas->getStereoCamera())
        canvas->getStereoCamera()->computeModelMatrixScaled(p.x, y, p.z, size);
    if (canvas)
    {
        canvas->useShader(602);
        canvas->setCameraMatrices(602, true);
    }
    glBindVertexArray(m_vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture.getTexture());
    glDrawElements(GL_TRIANGLES, m_triangleCount * 3, GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    if (canvas)
        canvas->unuseShader(602);
}
