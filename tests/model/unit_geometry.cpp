#include <gtest/gtest.h>

#include "model/CBoundingBox.h"
#include "model/CPlane.h"
#include "model/MathOp.h"

namespace
{
void expectVec(const glm::vec3& v, float x, float y, float z, float eps = 1e-4f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

CBoundingBox box0to10_20_30()
{
    CBoundingBox b;
    b.extendByPoint(glm::vec3(0, 0, 0));
    b.extendByPoint(glm::vec3(10, 20, 30));
    b.update();
    return b;
}
} // namespace

TEST(BoundingBox, EmptyBoxThenOnePoint)
{
    CBoundingBox b;
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.minimum, glm::dvec3(9999999.0));
    EXPECT_EQ(b.maximum, glm::dvec3(-9999999.0));
    EXPECT_EQ(b.centre, glm::dvec3(0.0));
    EXPECT_NEAR(b.getRadius(true), 9999999.0, 1.0);
    EXPECT_NEAR(b.getRadius(false), 1.732e7, 1e4);

    b.extendByPoint(glm::vec3(1, 2, 3));
    b.update();
    EXPECT_FALSE(b.isEmpty());
    EXPECT_EQ(b.minimum, glm::dvec3(1, 2, 3));
    EXPECT_EQ(b.maximum, glm::dvec3(1, 2, 3));
    EXPECT_EQ(b.centre, glm::dvec3(1, 2, 3));
    for (int k = 0; k < 8; ++k)
        expectVec(b.getCorner(k), 1, 2, 3, 0.0f);

    b.reset();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.centre, glm::dvec3(0.0));
    EXPECT_FLOAT_EQ(b.getCorner(7).x, -9999999.0f);
    EXPECT_FLOAT_EQ(b.getCorner(0).x, 9999999.0f);
}

TEST(BoundingBox, CornersCentreOffsetAndInside)
{
    CBoundingBox b = box0to10_20_30();
    b.setVerticalOffset(5.0f);
    expectVec(b.getCorner(0), 0, 5, 0);
    expectVec(b.getCorner(1), 10, 5, 0);
    expectVec(b.getCorner(2), 0, 25, 0);
    expectVec(b.getCorner(4), 0, 5, 30);
    expectVec(b.getCorner(7), 10, 25, 30);
    EXPECT_EQ(b.centre, glm::dvec3(5, 10, 15));

    // The offset is not applied to the inside test.
    EXPECT_FALSE(b.isInside(glm::vec3(5, 22, 5), false));
    EXPECT_TRUE(b.isInside(glm::vec3(5, 20, 5), false));
    EXPECT_TRUE(b.isInside(glm::vec3(0, 0, 0), false));   // bounds inclusive
    EXPECT_TRUE(b.isInside(glm::vec3(10, 20, 30), false));
    EXPECT_FALSE(b.isInside(glm::vec3(5, 10, 31), false));
    EXPECT_TRUE(b.isInside(glm::vec3(5, 10, 31), true));  // planar ignores z
}

TEST(BoundingBox, Radius)
{
    CBoundingBox b = box0to10_20_30();
    EXPECT_DOUBLE_EQ(b.getRadius(true), 10.0);
    EXPECT_NEAR(b.getRadius(false), 18.708, 1e-3);
    // With an offset the nearest corner decides.
    b.setVerticalOffset(4.0f);
    EXPECT_LT(b.getRadius(false), 18.708);
}

TEST(BoundingBox, ExtendByBoxAndTriangle)
{
    CBoundingBox b = box0to10_20_30();
    b.setVerticalOffset(3.0f);

    // A box wholly inside changes nothing, not even stale corners.
    b.corners[0] = glm::vec3(-1.0f);
    CBoundingBox inner;
    inner.extendByTriangle(glm::vec3(1, 1, 1), glm::vec3(2, 2, 2), glm::vec3(3, 3, 3));
    inner.update();
    b.extendByBox(inner);
    expectVec(b.getCorner(0), -1, -1, -1);

    // The other box's y is taken with its offset; corners use our own offset.
    CBoundingBox up;
    up.extendByPoint(glm::vec3(5, 18, 5));
    up.extendByPoint(glm::vec3(12, 19, 6));
    up.setVerticalOffset(10.0f);
    b.extendByBox(up);
    EXPECT_EQ(b.maximum, glm::dvec3(12, 29, 30));
    EXPECT_EQ(b.minimum, glm::dvec3(0, 0, 0));
    expectVec(b.getCorner(0), 0, 3, 0);
    expectVec(b.getCorner(7), 12, 32, 30);
    EXPECT_EQ(b.centre, glm::dvec3(6, 14.5, 15));
}

TEST(BoundingBox, ScaleYAndDirectionalCorners)
{
    CBoundingBox b = box0to10_20_30();
    b.scaleY(2.0f);
    EXPECT_EQ(b.maximum.y, 40.0);
    EXPECT_EQ(b.centre.y, 20.0);
    expectVec(b.getCorner(7), 10, 40, 30);

    expectVec(b.getMax(glm::vec3(1, -1, 0)), 10, 0, 30);
    expectVec(b.getMin(glm::vec3(1, -1, 0)), 0, 40, 0);
    b.setVerticalOffset(100.0f); // ignored by both
    expectVec(b.getMax(glm::vec3(-1, 1, -1)), 0, 40, 0);
    expectVec(b.getMin(glm::vec3(-1, 1, -1)), 10, 0, 30);
}

TEST(MathOp, IsZeroStrictTolerance)
{
    EXPECT_FALSE(MathOp::isZero(0.01));
    EXPECT_FALSE(MathOp::isZero(-0.01));
    EXPECT_TRUE(MathOp::isZero(-0.0099));
    EXPECT_TRUE(MathOp::isZero(0.0));
}

TEST(Plane, ConstructionNameAndNormal)
{
    CPlane p(glm::vec3(0, 0, 0), glm::vec3(100, 0, 0));
    expectVec(p.C, 100, -1000, 0);
    expectVec(p.N, 0, 0, 1);
    EXPECT_TRUE(p.render);
    EXPECT_TRUE(p.name.empty());
    p.setName('B', 'C');
    EXPECT_EQ(p.name, "B-C");

    // General direction: N = normalise((B - A) x (0, 1, 0)).
    CPlane q(glm::vec3(10, 5, 10), glm::vec3(13, 50, 14));
    const glm::vec3 expected = glm::normalize(glm::cross(glm::vec3(3, 45, 4), glm::vec3(0, 1, 0)));
    expectVec(q.N, expected.x, expected.y, expected.z);
    EXPECT_NEAR(q.N.y, 0.0f, 1e-6f);
}

TEST(Plane, IntersectEdgeCodes)
{
    const CPlane p(glm::vec3(0, 0, 0), glm::vec3(100, 0, 0));
    struct Case
    {
        glm::vec3 from, to;
        int code;
    };
    const Case cases[] = {
        {{50, 10, -5}, {50, 10, 5}, 0},
        // Far below the line but straight under the segment: cut.
        {{50, -200, -5}, {50, -200, 5}, 0},
        {{150, 0, -5}, {150, 0, 5}, -1},   // beyond B
        {{-0.5f, 0, -5}, {-0.5f, 0, 5}, -1}, // before A
        {{50, 0, 0}, {50, 0, 7}, 2},
        {{50, 0, -7}, {50, 0, 0}, 3},
        {{10, 0, 0}, {20, 0, 0}, 1},
        {{90, -300, 0}, {120, 0, 0}, 2},   // in plane, only P within
        {{120, 0, 0}, {90, 40, 0}, 3},     // in plane, only Q within
        {{110, 0, 0}, {120, 0, 0}, -1},    // in plane, neither within
        {{10, 0, 1}, {20, 0, 1}, -1},      // parallel, off the plane
        {{10, 0, 2}, {20, 0, 5}, -1},      // does not reach the plane
        {{150, 0, 0}, {150, 0, 7}, -1},    // starts on the plane, outside
    };
    for (const Case& c : cases)
    {
        glm::vec3 out(-7.0f);
        const int r = p.intersectEdge(c.from, c.to, out);
        EXPECT_EQ(r, c.code) << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << ","
                             << c.to.y << "," << c.to.z;
        if (r != 0)
            expectVec(out, -7, -7, -7, 0.0f); // out written only with code 0
    }
    glm::vec3 out;
    ASSERT_EQ(p.intersectEdge(glm::vec3(50, 10, -5), glm::vec3(50, 10, 5), out), 0);
    expectVec(out, 50, 10, 0);
    ASSERT_EQ(p.intersectEdge(glm::vec3(50, -200, -5), glm::vec3(50, -200, 5), out), 0);
    expectVec(out, 50, -200, 0);
}

TEST(Plane, WithinSegmentIsAVerticalStripWithInclusiveEnds)
{
    // Oblique segment of a real section: line at elevation 0, horizon deep below.
    const CPlane p(glm::vec3(1000, 0, -2000), glm::vec3(1300, 0, -2400));
    EXPECT_EQ(p.isWithinSegment(glm::vec3(1000, -800, -2000), 5), 5); // under A
    EXPECT_EQ(p.isWithinSegment(glm::vec3(1300, -800, -2400), 5), 5); // under B
    EXPECT_EQ(p.isWithinSegment(glm::vec3(1150, 900, -2200), 2), 2);  // above the middle
    EXPECT_EQ(p.isWithinSegment(glm::vec3(1303, -10, -2404), 3), -1); // past B
    EXPECT_EQ(p.isWithinSegment(glm::vec3(997, -10, -1996), 3), -1);  // before A

    // Cutting a deep, nearly flat triangle edge crossing the plane.
    glm::vec3 out;
    EXPECT_EQ(p.intersectEdge(glm::vec3(1100, -500, -2300), glm::vec3(1200, -510, -2100), out), 0);
    EXPECT_NEAR(glm::dot(p.N, out - p.A), 0.0f, 1e-2f);
}

TEST(Plane, VerticalSegmentCutsNothing)
{
    const CPlane p(glm::vec3(5, 0, 5), glm::vec3(5, -100, 5));
    EXPECT_FALSE(p.isValid());
    EXPECT_EQ(p.N, glm::vec3(0.0f));
    glm::vec3 out(0.0f);
    EXPECT_EQ(p.intersectEdge(glm::vec3(0, -50, 5), glm::vec3(10, -50, 5), out), -1);
    EXPECT_EQ(p.intersectEdge(glm::vec3(5, -50, 5), glm::vec3(5, -60, 5), out), -1);
    EXPECT_EQ(p.isWithinSegment(glm::vec3(5, -50, 5), 0), -1);
}
