#include <gtest/gtest.h>

#include "model/CTriangle.h"

TEST(Triangle, DefaultsAndCornerNormals)
{
    CTriangle t(3, 4, 5);
    EXPECT_EQ(t.a, 3);
    EXPECT_EQ(t.b, 4);
    EXPECT_EQ(t.c, 5);
    EXPECT_EQ(t.ta, -1);
    EXPECT_TRUE(t.hasOpenEdge());
    EXPECT_FALSE(t.isNeighbour(0));
    EXPECT_FALSE(t.sharesCorner(0));

    t.normal = glm::vec3(0.0f, 1.0f, 0.0f);
    t.setCornerNormals();
    for (const glm::vec3& n : t.cornerNormals)
        EXPECT_EQ(n, glm::vec3(0.0f, 1.0f, 0.0f));

    t.neighbourAB = 7;
    t.neighbourBC = 8;
    t.neighbourCA = 9;
    t.cornerList(2).push_back(11);
    EXPECT_TRUE(t.isNeighbour(8));
    EXPECT_FALSE(t.hasOpenEdge());
    EXPECT_TRUE(t.sharesCorner(11));

    t.cornerNormals[0] = glm::vec3(1.0f, 0.0f, 0.0f);
    t.cornerNormals[1] = glm::vec3(1.0f, 0.0f, 0.0f);
    t.cornerNormals[2] = glm::vec3(0.0f, 0.0f, 0.0f);
    t.normalFromCorners();
    EXPECT_FLOAT_EQ(t.normal.x, 1.0f);
    EXPECT_FLOAT_EQ(t.normal.y, 0.0f);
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
