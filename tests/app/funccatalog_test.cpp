/*
 * Checks the function catalogue: the values of the five functions, and the left sum over [0, 1000]
 * with its area and percent error as the lesson prints them. It also covers the slices that
 * ForEachLeftSlice passes to a callback, the widths and intervals the sum refuses by returning
 * NaN, and the error curve of one point per width.
 */
#include "app/funccatalog.h"
#include "charting/formatfixed.h"

#include <gtest/gtest.h>
#include <array>
#include <limits>

namespace {

int SliceCount(int function, double width)
{
    int count = 0;
    // Each callback call is one slice; its start, end and height are ignored here.
    ForEachLeftSlice(function, width, 0, 1000, [&count](double, double, double) { ++count; });
    return count;
}

TEST(FuncValueTest, EvaluatesTheFiveFunctions)
{
    EXPECT_EQ(FuncValue(0, 123), 7);
    EXPECT_DOUBLE_EQ(FuncValue(1, 100), 17);
    EXPECT_DOUBLE_EQ(FuncValue(2, 100), 73);
    EXPECT_DOUBLE_EQ(FuncValue(3, 500), 400);
    // Function 3 is zero at 100 and 900 themselves as well as outside them.
    EXPECT_EQ(FuncValue(3, 100), 0) << "bounds are strict";
    EXPECT_EQ(FuncValue(3, 900), 0);
    EXPECT_EQ(FuncValue(3, 50), 0);
    EXPECT_DOUBLE_EQ(FuncValue(4, 0), 100);
    EXPECT_NEAR(FuncValue(4, 1), 105.58601, 1e-9);
    EXPECT_DOUBLE_EQ(FuncValue(4, 1000), 1700);
    // Indices outside 0 to 4 give zero rather than failing.
    EXPECT_EQ(FuncValue(-1, 10), 0);
    EXPECT_EQ(FuncValue(5, 10), 0);
}

// One row of the lesson's table, with area and percent error as expected text, so that rounding
// and padding are checked too.
struct SumCase {
    int function;
    int width;
    const char* area;
    const char* percent;
};

TEST(LeftSumTest, AreasAndPercentErrorsOfTheLesson)
{
    const SumCase cases[] = {
        {1, 50, "432.5", "-3.8889"},  {1, 7, "447.6", "-0.5440"},   {1, 200, "380.0", "-15.5556"},
        {2, 200, "520.0", "15.5556"}, {1, 1, "449.7", "-0.0778"},   {3, 200, "2607.5", "3.7478"},
        {3, 50, "2471.9", "-1.6490"}, {4, 1, "7325.3", "-0.0023"},  {4, 50, "6937.5", "-5.2966"},
        {4, 200, "5800.0", "-20.8245"},
    };
    for (const SumCase& c : cases) {
        EXPECT_EQ(FormatArea(AreaValue(LeftSum(c.function, c.width, 0, 1000))).toStdString(), c.area)
            << "function " << c.function << " width " << c.width;
        EXPECT_EQ(FormatFixed(1, 4, PercentError(c.function, c.width)).toStdString(), c.percent)
            << "function " << c.function << " width " << c.width;
    }
}

TEST(LeftSumTest, ConstantFunctionIsExactForEveryWidth)
{
    // Every width from 1 to 200 gives the same area and no error, including widths that leave a
    // shorter last slice.
    for (int width = 1; width <= 200; ++width) {
        EXPECT_EQ(FormatArea(AreaValue(LeftSum(0, width, 0, 1000))), "70.0") << width;
        EXPECT_NEAR(PercentError(0, width), 0, 1e-12) << width;
    }
}

TEST(LeftSumTest, SlicesClipTheLastOneToTheInterval)
{
    EXPECT_EQ(SliceCount(1, 50), 20);
    // 1000 / 7 leaves 6, so 142 full slices plus one clipped slice make 143.
    EXPECT_EQ(SliceCount(1, 7), 143);
    EXPECT_EQ(SliceCount(1, 1), 1000);
    EXPECT_EQ(SliceCount(1, 200), 5);

    std::vector<std::array<double, 3>> slices;
    ForEachLeftSlice(3, 200, 0, 1000, [&](double x, double xEnd, double h) { slices.push_back({x, xEnd, h}); });
    ASSERT_EQ(slices.size(), 5u);
    // The semicircle's first slice starts at the left bound with height 0.
    EXPECT_EQ(slices[0], (std::array<double, 3>{0, 200, 0}));
    EXPECT_EQ(slices[4][0], 800);
    EXPECT_EQ(slices[4][1], 1000);

    double lastStart = 0, lastEnd = 0;
    ForEachLeftSlice(1, 7, 0, 1000, [&](double x, double xEnd, double) { lastStart = x, lastEnd = xEnd; });
    // The last slice starts at 142 × 7 = 994 and is cut off at the interval's end.
    EXPECT_EQ(lastStart, 994);
    EXPECT_EQ(lastEnd, 1000);
}

TEST(LeftSumTest, RefusesWidthsThatCouldNotFinish)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A width of 1e-6 would need a billion slices, so it is refused like zero, negative, NaN and
    // infinite widths.
    for (double width : {0.0, -5.0, nan, inf, 1e-6}) {
        EXPECT_TRUE(std::isnan(LeftSum(1, width, 0, 1000))) << width;
        EXPECT_EQ(SliceCount(1, width), 0) << width;
    }
    // At 1e20 adding 1 leaves x unchanged in double precision, so the loop could never advance.
    EXPECT_TRUE(std::isnan(LeftSum(1, 1, 1e20, 1e20 + 1e6))) << "a step that does not move x";
    EXPECT_TRUE(std::isnan(LeftSum(1, 1, 0, inf)));
    // A reversed interval sums to 0, not NaN.
    EXPECT_EQ(LeftSum(1, 10, 1000, 0), 0) << "an empty interval has no slices";
}

TEST(ErrorCurveTest, OnePointPerWidthWithinTheKnownBounds)
{
    struct Bounds {
        int function;
        double low, high;
    };
    // Lowest and highest percent error over widths 1 to 200; function 2's bounds mirror function
    // 1's.
    const Bounds bounds[] = {{1, -15.556, -0.078}, {2, 0.078, 15.556}, {3, -4.645, 3.960}, {4, -20.825, -0.002}};
    for (const Bounds& b : bounds) {
        const auto curve = ErrorCurve(b.function, 200);
        ASSERT_EQ(curve.size(), 200u);
        double low = curve[0].Percent, high = curve[0].Percent;
        for (size_t i = 0; i < curve.size(); ++i) {
            EXPECT_EQ(curve[i].Width, int(i) + 1);
            low = std::min(low, curve[i].Percent);
            high = std::max(high, curve[i].Percent);
        }
        EXPECT_NEAR(low, b.low, 0.0005) << b.function;
        EXPECT_NEAR(high, b.high, 0.0005) << b.function;
    }
    // A count of zero or less gives an empty curve.
    EXPECT_TRUE(ErrorCurve(1, 0).empty());
    EXPECT_TRUE(ErrorCurve(1, -3).empty());
}

} // namespace
