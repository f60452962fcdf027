#include "exchange/CFixedFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
const std::uint64_t kPow10Int[] = {1ull,      10ull,      100ull,      1000ull,      10000ull,
                                   100000ull, 1000000ull, 10000000ull, 100000000ull, 1000000000ull};
// Scaled values below 2^52 have an exact integer and half-integer grid, so
// the rounding below decides exactly; larger ones go to the library.
const double kFastLimit = 4503599627370496.0;

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
} // namespace

char* CFixedFormat::unsignedDigits(char* out, std::uint64_t v, int minDigits)
{
    char tmp[24];
    char* p = tmp + sizeof(tmp);
    while (v >= 100)
    {
        const unsigned pair = static_cast<unsigned>(v % 100) * 2;
        v /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (v >= 10)
    {
        const unsigned pair = static_cast<unsigned>(v) * 2;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    else
        *--p = static_cast<char>('0' + v);
    int count = static_cast<int>(tmp + sizeof(tmp) - p);
    while (count < minDigits)
    {
        *--p = '0';
        ++count;
    }
    std::memcpy(out, p, static_cast<size_t>(count));
    return out + count;
}

char* CFixedFormat::fixed(char* out, double v, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    const double magnitude = std::fabs(v);
    const double scale = kPow10[decimals];
    const double s = magnitude * scale;
    if (!(s < kFastLimit))
    {
        // Huge, infinite or NaN: the library's printf-exact conversion.
        return std::to_chars(out, out + MAX_CHARS, v, std::chars_format::fixed, decimals).ptr;
    }
    // magnitude x scale = s + residual exactly (the product's rounding error
    // is itself a double, which fma yields without rounding).
    const double residual = std::fma(magnitude, scale, -s);
    double n = std::nearbyint(s); // ties to even, as printf rounds exact ties
    const double f = s - n;       // exact: s and n share the grid of s
    if (f == 0.5 && residual > 0.0)
        n += 1.0;
    else if (f == -0.5 && residual < 0.0)
        n -= 1.0;
    std::uint64_t units = static_cast<std::uint64_t>(n);
    if (std::signbit(v))
        *out++ = '-';
    const std::uint64_t whole = units / kPow10Int[decimals];
    out = unsignedDigits(out, whole, 1);
    if (decimals > 0)
    {
        *out++ = '.';
        out = unsignedDigits(out, units - whole * kPow10Int[decimals], decimals);
    }
    return out;
}

std::string CFixedFormat::fixedString(double v, int decimals)
{
    char buf[MAX_CHARS];
    return std::string(buf, fixed(buf, v, decimals));
}

char* CFixedFormat::general(char* out, double v)
{
    // to_chars is specified as printf in the C locale, whatever the locale.
    return std::to_chars(out, out + MAX_CHARS, v, std::chars_format::general, 6).ptr;
}

char* CFixedFormat::integer(char* out, long long v)
{
    std::uint64_t magnitude;
    if (v < 0)
    {
        *out++ = '-';
        magnitude = 0ull - static_cast<std::uint64_t>(v);
    }
    else
        magnitude = static_cast<std::uint64_t>(v);
    return unsignedDigits(out, magnitude, 1);
}

char* CFixedFormat::hex(char* out, unsigned long long v)
{
    return std::to_chars(out, out + 20, v, 16).ptr;
}
