// common/number_text.cpp: shortest round-trip digits from std::to_chars, laid out in our own form.
#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace brevadine::common {

namespace {

// Exponent form is used below 10^kMinPositionalExponent and from 10^kMaxPositionalExponent up.
// Deciding on the decimal exponent of the shortest digits agrees with comparing the double itself,
// because rounding to the nearest double is monotonic.
constexpr int kMinPositionalExponent = -6;
constexpr int kMaxPositionalExponent = 21;

std::string numberText(double value, bool keepPointZero)
{
    if (!std::isfinite(value))
        throw std::domain_error("a number that is not finite has no text");
    if (!keepPointZero && value == 0.0)
        return "0"; // a label never shows "-0"

    // Scientific form gives the shortest digits as "[-]d[.ddd]e±dd" whatever the magnitude.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc())
        throw std::logic_error("std::to_chars failed on a finite double");

    const char *cursor = buffer;
    const bool negative = *cursor == '-';
    if (negative)
        ++cursor;

    std::string digits;
    while (*cursor != 'e')
    {
        if (*cursor != '.')
            digits += *cursor;
        ++cursor;
    }
    ++cursor; // 'e'
    const bool negativeExponent = *cursor == '-';
    ++cursor; // to_chars always writes the exponent's sign
    int exponent = 0;
    std::from_chars(cursor, end, exponent);
    if (negativeExponent)
        exponent = -exponent;

    std::string text;
    if (negative)
        text += '-';

    if (exponent < kMinPositionalExponent || exponent >= kMaxPositionalExponent)
    {
        text += digits[0];
        if (digits.size() > 1)
        {
            text += '.';
            text.append(digits, 1);
        }
        text += negativeExponent ? "e-" : "e+";
        text += std::to_string(negativeExponent ? -exponent : exponent);
        return text;
    }

    // Number of digits before the decimal point; zero or less means "0.000ddd".
    const int integerDigits = exponent + 1;
    const int digitCount = static_cast<int>(digits.size());
    if (integerDigits <= 0)
    {
        text += "0.";
        text.append(static_cast<size_t>(-integerDigits), '0');
        text += digits;
    }
    else if (integerDigits < digitCount)
    {
        text.append(digits, 0, static_cast<size_t>(integerDigits));
        text += '.';
        text.append(digits, static_cast<size_t>(integerDigits));
    }
    else
    {
        text += digits;
        text.append(static_cast<size_t>(integerDigits - digitCount), '0');
        if (keepPointZero)
            text += ".0";
    }
    return text;
}

} // namespace

std::string realNumberText(double value)
{
    return numberText(value, true);
}

std::string numberLabelText(double value)
{
    return numberText(value, false);
}

} // namespace brevadine::common
