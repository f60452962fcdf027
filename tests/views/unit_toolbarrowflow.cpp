// The rows that the toolbars of one dock are given for the room a window
// has: unchanged while they fit, wrapped like words where a row is too wide,
// back home once there is room.
#include <gtest/gtest.h>

#include <vector>

#include "views/CToolbarRowFlow.h"

namespace
{
using Bar = CToolbarRowFlow::Bar;
} // namespace

TEST(ToolbarRowFlow, RowsWrapWhereTheRoomEndsAndKeepEachHomeRowApart)
{
    struct Case
    {
        const char* what;
        std::vector<Bar> bars;
        int available;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"one row that fits", {{0, 300}, {0, 200}, {0, 400}}, 900, {0, 0, 0}},
        {"exactly as wide as the room", {{0, 300}, {0, 600}}, 900, {0, 0}},
        {"the last bar goes on below", {{0, 344}, {0, 230}, {0, 455}, {0, 235}}, 1100, {0, 0, 0, 1}},
        {"two rows of two", {{0, 344}, {0, 230}, {0, 455}, {0, 235}}, 800, {0, 0, 1, 1}},
        {"one bar a row", {{0, 344}, {0, 230}, {0, 455}, {0, 235}}, 460, {0, 1, 2, 3}},
        {"a bar wider than the room stands alone", {{0, 100}, {0, 900}, {0, 100}}, 500, {0, 1, 2}},
        {"home rows stay apart and keep their numbers", {{0, 100}, {1, 100}, {1, 100}, {3, 100}}, 900,
         {0, 1, 1, 3}},
        {"a wrapped row pushes the home rows after it down", {{0, 400}, {0, 400}, {1, 100}, {2, 100}}, 500,
         {0, 1, 2, 3}},
        {"no room at all", {{0, 100}, {0, 100}}, 0, {0, 1}},
        {"no bars", {}, 800, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CToolbarRowFlow::Rows(c.bars, c.available), c.rows);
    }
}
