#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

struct CCutPoint;

// Vertical plane of one segment A-B of a cross-section line. It contains the
// segment and the vertical line through B (C lies 1000 units below B); N is
// its horizontal unit normal. Cuts triangle edges for the section cutting.
class CPlane
{
public:
    // Results of intersectEdge.
    enum
    {
        NO_CUT = -1,      // no usable intersection
        CUT_INSIDE = 0,   // edge crosses strictly between its ends: use out
        EDGE_IN_PLANE = 1,// edge lies in the plane, both ends within: P and Q
        START_ON = 2,     // P lies on the plane, within the segment
        END_ON = 3        // Q lies on the plane, within the segment
    };

    CPlane(const glm::vec3& a, const glm::vec3& b);
    virtual ~CPlane() = default;

    void updateNormal();
    void setName(char a, char b);
    // The same for the longer labels of lines with more than 62 points.
    void setName(const std::string& a, const std::string& b);

    // For a point known to lie in the plane: code when its horizontal
    // projection (x, z) onto the segment falls between A and B (both ends
    // inclusive, whatever its elevation), else -1.
    int isWithinSegment(const glm::vec3& p, int code) const;
    // Intersects the edge P-Q with the plane; see the enum above. out is
    // written only with CUT_INSIDE.
    int intersectEdge(const glm::vec3& p, const glm::vec3& q, glm::vec3& out) const;
    // Appends the points where the section meets triangle P0-P1-P2, all with
    // the identity id: first where the verticals through A and B pierce it
    // (one-sided, from above), then the edges' crossings of the plane, each
    // corner lying in the plane once.
    void cutTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, int id,
                     std::vector<CCutPoint>& points) const;

    // False when A and B share x and z: no normal, the plane cuts nothing.
    bool isValid() const { return valid; }

    const std::string& getName() const { return name; }
    const glm::vec3& getNormal() const { return N; }
    const glm::vec3& getA() const { return A; }
    const glm::vec3& getB() const { return B; }
    const glm::vec3& getC() const { return C; }

    std::string name;
    bool render = true;
    glm::vec3 N{0.0f};
    glm::vec3 A;
    glm::vec3 B;
    glm::vec3 C;

private:
    float signedDistance(const glm::vec3& p) const;

    bool valid = false;
};
