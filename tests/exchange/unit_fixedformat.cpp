// The export number formatter against the C library's printf on many values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "exchange/CFixedFormat.h"

namespace
{
// The text ends where the return value of fixed() says, not at a terminator, so characters left in
// buf cannot slip into the comparison.
std::string fixedText(double v, int decimals)
{
    char buf[CFixedFormat::MAX_CHARS + 1];
    return std::string(buf, CFixedFormat::fixed(buf, v, decimals));
}

std::string printfText(double v, int decimals)
{
    // Enough for the largest double: 309 digits, a sign, a point and 9 decimals make 320
    // characters.
    char buf[512];
    std::snprintf(buf, sizeof(buf), "%.*f", decimals, v);
    return buf;
}
} // namespace

TEST(FixedFormat, MatchesPrintfOnRandomValuesOfEveryMagnitude)
{
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 18);
    std::uniform_int_distribution<unsigned long long> bits;
    for (int i = 0; i < 150000; ++i)
    {
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (i % 4 == 3)
        {
            // Any bit pattern, NaN and infinity aside: subnormals and huge
            // numbers go through the library path.
            const unsigned long long b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
            // About one pattern in 2048 has the exponent bits of NaN or infinity; those values are
            // left to SignsZerosAndSpecialValues.
            if (!std::isfinite(v))
                continue;
        }
        for (int d : {5, 2, 0, 9})
            ASSERT_EQ(fixedText(v, d), printfText(v, d)) << "value bits " << std::hexfloat << v;
    }
}

TEST(FixedFormat, MatchesPrintfOnTiesAndNearTies)
{
    // Exact binary ties at the sixth decimal, and their neighbours one ulp
    // away, decide the rounding direction.
    std::mt19937 rng(7);
    std::uniform_int_distribution<long long> whole(-100000000000LL, 100000000000LL);
    for (int i = 0; i < 100000; ++i)
    {
        const double tie = static_cast<double>(whole(rng)) / 64.0; // k/64: .015625 steps
        // k = 1 gives 0.015625, halfway between 0.01562 and 0.01563: the tie goes to the even
        // digit, 0.01562, while the next double above must give 0.01563. With 2 decimals the ties
        // are the odd multiples of 0.125.
        for (double v : {tie, std::nextafter(tie, 1e300), std::nextafter(tie, -1e300)})
        {
            ASSERT_EQ(fixedText(v, 5), printfText(v, 5)) << std::hexfloat << v;
            ASSERT_EQ(fixedText(v, 2), printfText(v, 2)) << std::hexfloat << v;
        }
        // Decimal halves as typed in files: x.xxxxx5
        const double typed = static_cast<double>(whole(rng)) / 1e6 + 5e-6;
        // A decimal half such as 0.000005 has no exact double, so the result depends on which side
        // of the half the stored value lies, not on a tie rule.
        ASSERT_EQ(fixedText(typed, 5), printfText(typed, 5)) << std::hexfloat << typed;
    }
}

TEST(FixedFormat, SignsZerosAndSpecialValues)
{
    struct Case
    {
        double v;
        int decimals;
        const char* text;
    };
    // 0.5, 1.5 and 2.5 give 0, 2 and 2, since a tie goes to the even neighbour. A negative value
    // that rounds to zero keeps its minus sign. A null text leaves the expected result to printf.
    const Case cases[] = {
        {0.0, 5, "0.00000"},          {-0.0, 5, "-0.00000"},      {-0.000001, 5, "-0.00000"},
        {12.5, 5, "12.50000"},        {0.5, 0, "0"},              {1.5, 0, "2"},
        {2.5, 0, "2"},                {-9999.0, 2, "-9999.00"},   {1e300, 5, nullptr},
        {4503599627.370496, 5, nullptr}, {DBL_MIN, 9, "0.000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedText(c.v, c.decimals), c.text ? c.text : printfText(c.v, c.decimals))
            << c.v;
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(fixedText(inf, 5), printfText(inf, 5));
    EXPECT_EQ(fixedText(-inf, 5), printfText(-inf, 5));
    EXPECT_EQ(fixedText(std::nan(""), 5), printfText(std::nan(""), 5));
}

TEST(FixedFormat, GeneralIntegerAndHex)
{
    // The three lambdas share this buffer; each copies its text into a string before the next call
    // overwrites it.
    char buf[CFixedFormat::MAX_CHARS + 1];
    auto general = [&](double v) { return std::string(buf, CFixedFormat::general(buf, v)); };
    EXPECT_EQ(general(1.0f), "1");
    EXPECT_EQ(general(0.0f), "0");
    EXPECT_EQ(general(128.0f / 255.0f), "0.501961");
    EXPECT_EQ(general(1e-7), "1e-07");
    EXPECT_EQ(general(1234567.0), "1.23457e+06");
    auto integer = [&](long long v) { return std::string(buf, CFixedFormat::integer(buf, v)); };
    EXPECT_EQ(integer(0), "0");
    EXPECT_EQ(integer(-1), "-1");
    // The smallest long long has no positive counterpart, so a formatter that simply negates its
    // input would overflow here.
    EXPECT_EQ(integer(std::numeric_limits<long long>::min()), "-9223372036854775808");
    auto hex = [&](unsigned long long v) { return std::string(buf, CFixedFormat::hex(buf, v)); };
    EXPECT_EQ(hex(0), "0");
    EXPECT_EQ(hex(10), "a");
    EXPECT_EQ(hex(255), "ff");
}
