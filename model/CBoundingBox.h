#pragma once

#include <glm/glm.hpp>

// Axis-aligned box in double precision. Every drawable and the scene as a
// whole keep one; the cameras fit themselves to it. An empty box has its
// minimum above its maximum, so the first point added sets every axis.
//
// extendByPoint/extendByTriangle only move minimum and maximum; callers call
// update() once after adding all points. The vertical offset (explosion of
// layers) is applied to the corners only, never to minimum, maximum or centre.
class CBoundingBox
{
public:
    static constexpr double EMPTY_MIN = 9999999.0;
    static constexpr double EMPTY_MAX = -9999999.0;

    CBoundingBox();
    virtual ~CBoundingBox() = default;

    void reset();
    void update();

    void extendByPoint(const glm::vec3& p);
    void extendByTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void extendByBox(const CBoundingBox& other);

    // planar: half the larger of the x and y extents (2D views, boxes in the
    // x-y plane); otherwise the distance from the centre to the nearest corner.
    double getRadius(bool planar) const;
    // Bounds inclusive; y without the vertical offset; z ignored when planar.
    bool isInside(const glm::vec3& p, bool planar) const;

    void scaleY(float factor);
    void setVerticalOffset(float offset);
    double getVerticalOffset() const { return verticalOffset; }

    // The corner farthest along / against a direction (frustum box test).
    glm::vec3 getMax(const glm::vec3& direction) const;
    glm::vec3 getMin(const glm::vec3& direction) const;

    bool isEmpty() const;

    const glm::dvec3& getMinimum() const { return minimum; }
    const glm::dvec3& getMaximum() const { return maximum; }
    const glm::dvec3& getCentre() const { return centre; }
    // Corner k: x from the maximum when bit 0 is set, y (plus offset) from the
    // maximum when bit 1 is set, z from the maximum when bit 2 is set.
    const glm::vec3& getCorner(int k) const { return corners[k]; }
    const glm::vec3* getCorners() const { return corners; }

    double verticalOffset;
    glm::dvec3 minimum;
    glm::dvec3 maximum;
    glm::dvec3 centre;
    glm::vec3 corners[8];
};
