#pragma once

#include <cstdint>
#include <string>

// Number text of the export files, independent of the locale: a point as the
// decimal separator and no digit groups whatever LC_NUMERIC says.
//
// fixed() gives exactly what printf("%.*f") gives in the C locale (the exact
// binary value rounded half to even), but several times faster for the
// coordinates and grid values the writers print by the million.
class CFixedFormat
{
public:
    // Longest text any function here writes, terminating NUL not included.
    static constexpr int MAX_CHARS = 352;

    virtual ~CFixedFormat() = default;

    // Writes v with 0 to 9 decimals at out (no NUL) and answers the end.
    // Infinite and NaN values give printf's "inf", "-inf", "nan", "-nan".
    static char* fixed(char* out, double v, int decimals);
    // fixed() as a string.
    static std::string fixedString(double v, int decimals);
    // printf("%g"): six significant digits, trailing zeros dropped.
    static char* general(char* out, double v);
    // Plain decimal integer.
    static char* integer(char* out, long long v);
    // Lowercase hexadecimal without prefix or leading zeros ("0" for 0).
    static char* hex(char* out, unsigned long long v);

private:
    // Digits of v, at least minDigits of them (zero-padded).
    static char* unsignedDigits(char* out, std::uint64_t v, int minDigits);
};
