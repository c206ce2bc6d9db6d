#include "charting/formatfixed.h"

#include <gtest/gtest.h>
#include <iterator>
#include <limits>

namespace {

struct FormatCase {
    int width;
    int decimals;
    long double value;
    const char* expected;
};

TEST(FormatFixedTest, WritesFixedAndExponentForms)
{
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    const FormatCase cases[] = {
        // one decimal as the area displays use it
        {1, 1, 0.05, "0.1"},
        {1, 1, 0.04, "0.0"},
        {1, 1, 70, "70.0"},
        {1, 1, 1234.56, "1234.6"},
        {1, 1, 9.96, "10.0"},
        // ties away from zero on the 18-digit expansion
        {1, 1, -3.25, "-3.3"},
        {1, 2, 0.125, "0.13"},
        {1, 0, 2.5, "3"},
        {1, 2, 0.285, "0.28"}, // the double is 0.28499999999999998...
        {1, 3, 0.0005, "0.001"},
        {1, 2, 1e-300, "0.00"},
        {1, 2, -0.001, "-0.00"},
        // field width and padding
        {8, 1, -12.5, "   -12.5"},
        {-8, 1, -12.5, "-00012.5"},
        {-6, 0, 42, "000042"},
        {2, 3, 123.25, "123.250"},
        // exponent forms
        {1, -2, 1234.5, " 1.2E+03"},
        {1, -2, 0, " 0.0E+00"},
        {1, -2, -0.00012345, "-1.2E-04"},
        {12, -2, 1234.5, " 1.23450E+03"},
        {1, -2, 1e150, "********"},
        {-1, -2, 1234.5, "01.2E+03"},
        {12, -1, -1234.5, "-1.235E+0003"},
        {1, 1, 1e36, " 1.0E+0036"},
        // infinity and not-a-number
        {1, 1, inf, "+Inf"},
        {6, 1, -inf, "  -Inf"},
        {1, -2, std::numeric_limits<long double>::quiet_NaN(), "Nan"},
    };
    // Texts are kept by their arguments: a second pass, backwards, must give
    // each case its own text again (the same value at other widths, decimals, signs).
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < std::size(cases); ++i) {
            const FormatCase& c = cases[pass == 0 ? i : std::size(cases) - 1 - i];
            EXPECT_EQ(FormatFixed(c.width, c.decimals, c.value).toStdString(), c.expected)
                << "FormatFixed(" << c.width << ", " << c.decimals << ", " << double(c.value) << "), pass " << pass;
        }
}

TEST(FormatFixedTest, ClampsWidthAndDecimals)
{
    EXPECT_EQ(FormatFixed(1000, 0, 1).size(), 255);
    EXPECT_EQ(FormatFixed(1, 1000, 1).size(), 218) << "1. and 216 decimals";
    EXPECT_EQ(FormatFixed(std::numeric_limits<int>::min(), 0, 1).size(), 255);
}

} // namespace
