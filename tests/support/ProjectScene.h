#pragma once
// A project attached to a shown 3D canvas, as the main window connects
// them, for the model's drawing tests; the project is cleared with the
// context current before the canvas goes.
#include <vector>

#include "model/CProject.h"
#include "tests/support/CanvasTestFrame.h"

struct ProjectScene
{
    CanvasTestFrame t;
    CProject project;

    ProjectScene(int width, int height) : t(width, height), m_width(width), m_height(height)
    {
        project.configuration = &t.config();
        project.objects.canvas = t.canvas();
        project.objects.configuration = &t.config();
        t.canvas()->objects = &project.objects;
    }
    ~ProjectScene()
    {
        t.makeCurrent();
        project.clear();
        t.canvas()->objects = nullptr;
    }
    ProjectScene(const ProjectScene&) = delete;
    ProjectScene& operator=(const ProjectScene&) = delete;

    // One pass of the scene alone (texture and pass as the canvas hands
    // them to the scene container) on black, every fragment passing the
    // depth test; the whole picture read back.
    std::vector<unsigned char> drawPass(int texture, int pass)
    {
        t.makeCurrent();
        COGLCamera* camera = t.canvas()->getActiveCamera();
        camera->setViewport();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_ALWAYS);
        project.objects.draw(camera, texture, pass);
        glFinish();
        return CanvasTestFrame::readBack(0, 0, m_width, m_height);
    }

private:
    int m_width;
    int m_height;
};
