// tests/common/number_text_test.cpp: exact number texts, and round trips over random doubles.
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>

using brevadine::common::numberLabelText;
using brevadine::common::realNumberText;

namespace {

// Checks two ways of writing a double as text, first against a table of fixed cases, then by
// reading random values back. The table test compares both texts of a row exactly. The round-trip
// tests hand their values to expectRoundTrip, which needs finite input, because both writers throw
// std::domain_error for NaN and the infinities. The generators have fixed seeds, so a failing
// value can be met again.
struct NumberCase
{
    const char *name;
    double value;
    const char *realText;
    const char *labelText;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberTextTest, WritesBothTexts)
{
    const NumberCase &row = GetParam();
    EXPECT_EQ(realNumberText(row.value), row.realText);
    EXPECT_EQ(numberLabelText(row.value), row.labelText);
}

// This sum is not the double nearest to 0.3, so a text that reads back exactly needs 17 digits.
const double kSumOfTenthAndFifth = 0.1 + 0.2;

// Rows on both sides of 1e-6 and 1e21 pin where the form changes. 999999999999999868928 is the
// double just below 1e21: its shortest digits are 9999999999999999, and zeros fill the remaining
// places. The two columns differ for whole numbers in positional form and for negative zero.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTest,
    ::testing::Values(
        NumberCase{"Zero", 0.0, "0.0", "0"},
        NumberCase{"NegativeZero", -0.0, "-0.0", "0"},
        NumberCase{"One", 1.0, "1.0", "1"},
        NumberCase{"NegativeWhole", -3.0, "-3.0", "-3"},
        NumberCase{"Hundred", 100.0, "100.0", "100"},
        NumberCase{"Tenth", 0.1, "0.1", "0.1"},
        NumberCase{"Third", 1.0 / 3.0, "0.3333333333333333", "0.3333333333333333"},
        NumberCase{"TenthPlusFifth", kSumOfTenthAndFifth, "0.30000000000000004", "0.30000000000000004"},
        NumberCase{"Decimal", 123.456, "123.456", "123.456"},
        NumberCase{"NegativeHalf", -2.5, "-2.5", "-2.5"},
        NumberCase{"TwoToThe53", 9007199254740992.0, "9007199254740992.0", "9007199254740992"},
        NumberCase{"Millionth", 1e-6, "0.000001", "0.000001"},
        NumberCase{"SmallPositional", 1.234e-6, "0.000001234", "0.000001234"},
        NumberCase{"JustBelowMillionth", 9.99e-7, "9.99e-7", "9.99e-7"},
        NumberCase{"TenMillionth", 1e-7, "1e-7", "1e-7"},
        NumberCase{"NegativeTenMillionth", -1e-7, "-1e-7", "-1e-7"},
        NumberCase{"SmallWithFraction", 1.5e-7, "1.5e-7", "1.5e-7"},
        NumberCase{"SmallestNormal", 2.2250738585072014e-308, "2.2250738585072014e-308", "2.2250738585072014e-308"},
        NumberCase{"SmallestSubnormal", 5e-324, "5e-324", "5e-324"},
        NumberCase{"TenToThe20", 1e20, "100000000000000000000.0", "100000000000000000000"},
        NumberCase{"LargePositional", 1.2345678901234568e20, "123456789012345680000.0", "123456789012345680000"},
        NumberCase{"JustBelowTenToThe21", 999999999999999868928.0, "999999999999999900000.0", "999999999999999900000"},
        NumberCase{"TenToThe21", 1e21, "1e+21", "1e+21"},
        NumberCase{"LargeWithFraction", 1.2345e300, "1.2345e+300", "1.2345e+300"},
        NumberCase{"Largest", 1.7976931348623157e308, "1.7976931348623157e+308", "1.7976931348623157e+308"},
        NumberCase{"NegativeLargest", -1.7976931348623157e308, "-1.7976931348623157e+308", "-1.7976931348623157e+308"}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

TEST(NumberTextErrors, RefusesValuesThatAreNotFinite)
{
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()})
    {
        EXPECT_THROW((void)realNumberText(value), std::domain_error) << value;
        EXPECT_THROW((void)numberLabelText(value), std::domain_error) << value;
    }
}

void expectRoundTrip(double value)
{
    const std::string text = realNumberText(value);
    const double readBack = std::strtod(text.c_str(), nullptr);
    // Comparing bits tells -0.0 from 0.0, which == would not. A failed ASSERT leaves this helper
    // alone, so the calling loop goes on with its next value.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(readBack), std::bit_cast<std::uint64_t>(value))
        << text << " does not read back to " << std::hexfloat << value;

    // The form follows the magnitude, never the digits.
    const bool exponentForm = text.find('e') != std::string::npos;
    const double magnitude = std::fabs(value);
    // Zero lies below 1e-6 but is written positionally, so it is excluded by name.
    ASSERT_EQ(exponentForm, magnitude != 0.0 && (magnitude < 1e-6 || magnitude >= 1e21)) << text;
    if (!exponentForm && value == std::trunc(value))
    {
        ASSERT_TRUE(text.ends_with(".0")) << text;
    }

    // A label reads as the same number.
    const std::string label = numberLabelText(value);
    // Compared with ==, not by bits: the label of -0.0 is "0", which reads back as positive zero.
    ASSERT_EQ(std::strtod(label.c_str(), nullptr), value) << label;
}

TEST(NumberTextRoundTrip, RandomBitPatternsReadBackExactly)
{
    std::mt19937_64 generator(20240611);
    for (int i = 0; i < 4000; ++i)
    {
        const double value = std::bit_cast<double>(generator());
        // A random pattern can be a NaN or an infinity, for which the writer throws.
        if (std::isfinite(value))
            expectRoundTrip(value);
    }
}

TEST(NumberTextRoundTrip, RandomValuesNearFormBoundariesReadBackExactly)
{
    // Bit patterns rarely land near 1e-6 or 1e21, or on whole numbers; these do.
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // Together with the mantissa this gives magnitudes from 1e-9 to just under 1e24, so both form
    // limits are crossed.
    std::uniform_int_distribution<int> decade(-9, 23);
    for (int i = 0; i < 4000; ++i)
    {
        double value = mantissa(generator) * std::pow(10.0, decade(generator));
        if (i % 4 == 0)
            value = std::round(value);
        // An index divisible by 4 is also even, so the rounded values come out negative. A draw of
        // 0.0003 rounds to 0 and becomes -0.0 here.
        if (i % 2 == 0)
            value = -value;
        expectRoundTrip(value);
        expectRoundTrip(std::nextafter(value, 0.0));
    }
    // 1e-6 is positional and its lower neighbour is not; at 1e21 it is the lower neighbour that is
    // positional.
    for (const double boundary : {1e-6, 1e21})
    {
        expectRoundTrip(boundary);
        expectRoundTrip(std::nextafter(boundary, 0.0));
        expectRoundTrip(std::nextafter(boundary, 1e300));
    }
}

} // namespace
