#include <gtest/gtest.h>

#include "model/CTriangle.h"

TEST(Triangle, DefaultsAndCornerNormals)
{
    CTriangle t(3, 4, 5);
    EXPECT_EQ(t.a, 3);
    EXPECT_EQ(t.b, 4);
    EXPECT_EQ(t.c, 5);
    EXPECT_EQ(t.textureCorner(0), -1);
    EXPECT_TRUE(t.hasOpenEdge());
    EXPECT_FALSE(t.isNeighbour(0));
    EXPECT_FALSE(t.sharesCorner(0));

    // Without corner normals of its own every corner answers the face normal.
    t.normal = glm::vec3(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(t.cornerNormal(k), glm::vec3(0.0f, 1.0f, 0.0f));

    t.setNeighbourAB(7);
    t.setNeighbourBC(8);
    t.setNeighbourCA(9);
    t.cornerList(2).push_back(11);
    EXPECT_TRUE(t.isNeighbour(8));
    EXPECT_FALSE(t.hasOpenEdge());
    EXPECT_TRUE(t.sharesCorner(11));

    // One corner set keeps the others at the face normal of that moment;
    // corner lists and corner normals live side by side.
    t.setCornerNormal(0, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.cornerNormal(1), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(t.sharesCorner(11));
    t.setCornerNormal(1, glm::vec3(1.0f, 0.0f, 0.0f));
    t.setCornerNormal(2, glm::vec3(0.0f, 0.0f, 0.0f));
    const CTriangle copy(t);
    t.normalFromCorners();
    EXPECT_FLOAT_EQ(t.normal.x, 1.0f);
    EXPECT_FLOAT_EQ(t.normal.y, 0.0f);
    EXPECT_EQ(copy.cornerNormal(0), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy.cornerNormal(2), glm::vec3(0.0f));

    // Back to the face normal, which corners then follow.
    t.setCornerNormals();
    t.normal = glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(t.cornerNormal(2), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy.cornerNormal(1), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST(Triangle, CopiesCarryTheirOwnCornerLists)
{
    CTriangle t(0, 1, 2);
    t.cornerList(0).push_back(4);
    CTriangle copy(t);
    copy.cornerList(0).push_back(5);
    EXPECT_EQ(t.cornerList(0).size(), 1u);
    EXPECT_EQ(copy.cornerList(0).size(), 2u);
    CTriangle assigned;
    assigned = copy;
    EXPECT_EQ(assigned.cornerList(0).size(), 2u);
    EXPECT_EQ(assigned.c, 2);
    const CTriangle empty;
    EXPECT_TRUE(empty.cornerList(1).empty());
}
