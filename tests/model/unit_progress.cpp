#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/CProgress.h"

namespace
{
// Every report the sink receives, without rate limiting.
class ProgressTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CProgress::setSink([this](const std::string& title, double fraction) { seen.emplace_back(title, fraction); },
                           0);
    }
    void TearDown() override { CProgress::setSink(nullptr); }

    std::vector<double> fractions() const
    {
        std::vector<double> out;
        for (const auto& s : seen)
            out.push_back(s.second);
        return out;
    }

    std::vector<std::pair<std::string, double>> seen;
};
} // namespace

TEST_F(ProgressTest, NestedTasksReportWithinTheirParentsShareUnderTheOuterTitle)
{
    {
        CProgress::Task outer("Opening");
        outer.part(0.0, 0.5);
        {
            CProgress::Task inner("ignored");
            inner.part(0.5, 1.0);
            {
                CProgress::Task reader("ignored too");
                CProgress::report(0.5);
            }
            CProgress::report(2, 4); // a report back in the middle task
        }
        outer.part(0.5, 1.0);
        {
            CProgress::Task second("");
            CProgress::report(0.5);
        }
    }
    // The middle task's report of 2 of 4 (a quarter of the whole) is a step
    // back and is dropped; each nested task's end reports its share's end.
    ASSERT_EQ(fractions(), (std::vector<double>{0.0, 0.375, 0.5, 0.5, 0.75, 1.0, -1.0}));
    for (const auto& s : seen)
        EXPECT_EQ(s.first, "Opening");
}

TEST_F(ProgressTest, OutOfRangeAndEmptyReportsAreHarmless)
{
    CProgress::report(0.5); // no task: nowhere
    CProgress::report(3, 0);
    EXPECT_TRUE(seen.empty());
    {
        CProgress::Task task("Cleaning");
        CProgress::report(7.0);   // clamped
        CProgress::report(5, 0);  // no total: nothing
        CProgress::report(9, 3);  // more done than total: all
    }
    EXPECT_EQ(fractions(), (std::vector<double>{0.0, 1.0, 1.0, -1.0}));
}

TEST_F(ProgressTest, ReportsFromOtherThreadsAreIgnored)
{
    CProgress::Task task("Importing");
    std::thread worker([] {
        CProgress::Task nested("worker");
        CProgress::report(0.9);
    });
    worker.join();
    CProgress::report(0.25);
    EXPECT_EQ(fractions(), (std::vector<double>{0.0, 0.25}));
}

TEST_F(ProgressTest, RateLimitPassesTheFirstAndTheEndReports)
{
    CProgress::setSink([this](const std::string& title, double fraction) { seen.emplace_back(title, fraction); },
                       60000);
    {
        CProgress::Task task("Importing");
        for (int i = 1; i <= 1000; ++i)
            CProgress::report(static_cast<size_t>(i), 1000);
    }
    EXPECT_EQ(fractions(), (std::vector<double>{0.0, -1.0}));
}
