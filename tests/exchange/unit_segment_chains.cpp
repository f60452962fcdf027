// Cut-line segments joined into the polylines that the line writers (DXF,
// Surpac) write: stored in any order and direction, with shared ends that
// differ in their last bits, as the cut leaves them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "exchange/CSegmentChains.h"

namespace
{
using Points = std::vector<glm::vec3>;

// The point a few float steps away on every axis, as a shared edge's cut
// point computed from the other triangle.
glm::vec3 nudged(const glm::vec3& p, int steps = 3)
{
    glm::vec3 q = p;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < steps; ++i)
            q[k] = std::nextafter(q[k], std::numeric_limits<float>::infinity());
    return q;
}

std::string text(const std::vector<Points>& chains)
{
    std::string s;
    for (const Points& chain : chains)
    {
        s += "[";
        for (const glm::vec3& p : chain)
            s += "(" + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ")";
        s += "]";
    }
    return s;
}

bool same(const std::vector<Points>& got, const std::vector<Points>& want, double tolerance)
{
    if (got.size() != want.size())
        return false;
    for (std::size_t c = 0; c < got.size(); ++c)
    {
        if (got[c].size() != want[c].size())
            return false;
        for (std::size_t i = 0; i < got[c].size(); ++i)
            for (int k = 0; k < 3; ++k)
            {
                const double g = got[c][i][k], w = want[c][i][k];
                if (!(std::fabs(g - w) <= tolerance) && !(std::isnan(g) && std::isnan(w)))
                    return false;
            }
    }
    return true;
}
} // namespace

TEST(SegmentChains, JoinSegmentsInAnyOrderAndDirectionIntoPolylines)
{
    // A line through a..f at UTM-like scene offsets, where a float step is
    // about 0.03: its cut points on shared edges differ in their last bits.
    const glm::vec3 a(300000, 250, -5000), b(300010, 251, -5004), c(300020, 252, -5008), d(300030, 253, -5012),
        e(300040, 254, -5016), f(300050, 255, -5020);
    const glm::vec3 p(0, 0, 0), q(10, 0, 0), r(10, 0, 10), s(0, 0, 10), m(5, 0, 5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Points linePoints;
        std::vector<Points> want;
    };
    const Case cases[] = {
        {"in order, end to start", {a, b, b, c, c, d}, {{a, b, c, d}}},
        {"shuffled, some reversed, shared ends a few steps apart",
         {c, nudged(d), nudged(b), a, e, nudged(f), b, nudged(c), nudged(e), d},
         {{a, b, c, d, e, f}}},
        {"from the middle: the polyline keeps the first stored segment's direction",
         {c, d, a, b, d, e, c, b},
         {{a, b, c, d, e}}},
        {"two pieces apart, in the order of their first stored segment",
         {d, e, a, b, e, f, b, c},
         {{d, e, f}, {a, b, c}}},
        {"a ring ends on its first point", {q, r, p, q, s, p, r, s}, {{q, r, s, p, q}}},
        {"three segments meeting at a point stay three polylines", {p, m, m, q, r, m}, {{p, m}, {m, q}, {r, m}}},
        {"repeats, segments of no length and a lone last point are left out",
         {a, b, b, a, c, nudged(c), a, b, b, c, f},
         {{a, b, c}}},
        {"no segment", {a}, {}},
        {"a point that is not finite or far away joins nothing",
         {p, q, q, glm::vec3(nan, 0, 0), glm::vec3(1e30f, 0, 0), q},
         {{p, q}, {q, glm::vec3(nan, 0, 0)}, {glm::vec3(1e30f, 0, 0), q}}},
    };
    for (const Case& c : cases)
    {
        const std::vector<Points> got = CSegmentChains::join(c.linePoints);
        // Joined ends come from either segment: equal to a few float steps.
        EXPECT_TRUE(same(got, c.want, 0.2)) << c.what << "\n got  " << text(got) << "\n want " << text(c.want);
    }
}

TEST(SegmentChains, EndsApartByMoreThanRoundingStayApart)
{
    // 5 cm apart at 1 km: a real gap, many float steps wide.
    const glm::vec3 a(1000, 100, -1000), b(1010, 100, -1000), gap(1010.05f, 100, -1000), c(1020, 100, -1000);
    EXPECT_EQ(CSegmentChains::join({a, b, gap, c}).size(), 2u);
    // A few steps apart they join.
    EXPECT_EQ(CSegmentChains::join({a, b, nudged(b, 8), c}).size(), 1u);
    // One stray far point does not widen what counts as one point.
    EXPECT_EQ(CSegmentChains::join({a, b, gap, c, glm::vec3(3e8f, 0, 0), glm::vec3(3e8f, 1, 0)}).size(), 3u);
}
