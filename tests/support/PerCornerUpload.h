#pragma once
// Uploads a triangle layer with a vertex per corner, as a surface with corner
// normals of its own is uploaded, colouring it by its ramp when it is: the
// reference a shared-vertex upload of the same layer must draw like.
#include <gtest/gtest.h>

#include "model/CTriangleLayer.h"
#include "model/IDisplay.h"

inline void uploadPerCorner(CTriangleLayer& layer)
{
    IDisplay* display = layer.canvas;
    ASSERT_TRUE(display && display->makeContextCurrent());
    display->generateBuffers(layer.gl, true);
    const std::size_t count = layer.fillCorners(nullptr, nullptr, nullptr);
    ASSERT_TRUE(display
                    ->uploadCorners(layer.gl, 3 * count,
                                    [&](float* p, float* c, float* n) { layer.fillCorners(p, c, n); },
                                    layer.pointCorners())
                    .ok());
    layer.gl.indexCount = static_cast<int>(3 * count);
    ASSERT_FALSE(layer.gl.sharedVertices());
    if (layer.perVertexColour)
        layer.applyColourRamp(nullptr);
}
