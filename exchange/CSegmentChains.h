#pragma once

#include <vector>

#include <glm/vec3.hpp>

// Joins the segments of a cross-section unit's cut line into polylines for
// the writers of line formats. The cut stores its segments as pairs of line
// points in the order it met the triangles, each oriented as its triangle's
// edges run, so neighbouring pieces of one line may lie anywhere in the list
// and point either way; the two ends of a shared edge's cut point may differ
// in their last bits (each triangle computes it along its own edge).
//
// Ends closer than joinTolerance count as one point. A polyline runs through
// points where exactly two segments meet and stops where one, or three and
// more, meet; a closed ring ends with its first point again. Each polyline
// starts at the first stored segment it holds and keeps that segment's
// direction, so segments stored end to start in one direction come out in
// their stored order. Segments whose ends join each other (no length) and
// repeats of a segment are left out, as is a lone last point; a point with a
// coordinate that is not finite joins no other.
class CSegmentChains
{
public:
    virtual ~CSegmentChains() = default;

    // The polylines of the line points (pairs), each with at least two
    // points, in scene coordinates as stored.
    static std::vector<std::vector<glm::vec3>> join(const std::vector<glm::vec3>& linePoints);

    // The distance under which two ends of the line points are taken as one:
    // 1e-5 of the median of the points' largest coordinate magnitudes, at
    // least 1e-5 (the exports' five decimals). That is about 80 float steps
    // of a typical point, far above the rounding of a cut point and far below
    // the size of any triangle worth cutting. The median, not the largest
    // magnitude: one stray far point (a no-data marker) must not make the
    // tolerance swallow the line; a tolerance too small only splits a
    // polyline, never moves a point.
    static double joinTolerance(const std::vector<glm::vec3>& linePoints);
};
