/*
 * Compares the texts made from numbers, and the counters put on names, with tables of exact
 * results. The number texts must not depend on the locale of the process, which one test changes
 * for a moment.
 */
#include <gtest/gtest.h>

#include "model/CStringMod.h"
#include "model/WxUtf8.h"

#include <clocale>

TEST(StringMod, DoubleToString)
{
    struct Case
    {
        double value;
        unsigned decimals;
        const char* text;
    };
    // Eight decimals still give a text, while 9 and 100 give an empty one. A small negative value
    // keeps its sign even when its digits round to zero.
    const Case cases[] = {
        {3.14159, 2, "3.14"},  {3.14159, 0, "3"},         {3.14159, 9, ""},      {3.14159, 100, ""},
        {-0.001, 2, "-0.00"},  {2.5, 8, "2.50000000"},    {1234567.891, 3, "1234567.891"},
        {0.5, 1, "0.5"},       {-12.3456, 4, "-12.3456"}, {1e-7, 7, "0.0000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStringMod::doubleToString(c.value, c.decimals), toWx(c.text))
            << c.value << " with " << c.decimals;
}

TEST(StringMod, DoubleToStringIgnoresNumericLocale)
{
    // A later setlocale call may overwrite the returned text, so it is copied before the locale
    // changes.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(CStringMod::doubleToString(3.25, 2), wxS("3.25"));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StringMod, IntegerTexts)
{
    EXPECT_EQ(CStringMod::intToString(-12), wxS("-12"));
    EXPECT_EQ(CStringMod::intToString(0), wxS("0"));
    EXPECT_EQ(CStringMod::intToIndexString(0), wxS("[0]"));
    EXPECT_EQ(CStringMod::intToIndexString(3), wxS("[3]"));
}

TEST(StringMod, NameCounter)
{
    struct Case
    {
        const char* name;
        int counter;
        const char* result;
    };
    // Only a bracket pair that ends the name is replaced, whatever it holds: "x(1)(2)" loses just
    // its last pair. Otherwise the counter is appended, as for "Top(", which has no closing
    // bracket.
    const Case cases[] = {
        {"Top", 1, "Top(1)"},       {"Top(1)", 2, "Top(2)"},   {"Top (old)", 1, "Top (1)"},
        {"Top()", 4, "Top(4)"},     {"a(b)c", 1, "a(b)c(1)"},  {"Top)", 1, "Top)(1)"},
        {"", 1, "(1)"},             {"x(1)(2)", 3, "x(1)(3)"}, {"Top(9)", 10, "Top(10)"},
        {"Top(", 2, "Top((2)"},
    };
    for (const Case& c : cases)
    {
        std::string name = c.name;
        CStringMod::setNameCounter(name, c.counter);
        EXPECT_EQ(name, c.result) << "from " << c.name;
    }
}
