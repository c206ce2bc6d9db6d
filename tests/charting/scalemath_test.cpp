/*
 * Checks the pure scale arithmetic. TickStep picks a tick step, a subdivision count and a first
 * tick for a range. AutoDecimals and AutoLogDecimals derive label decimals. RecalcMapping and
 * ValueToPixel turn values into pixels, and the text helpers format labels, user texts, elapsed
 * times and dates. No test depends on state left by another.
 */
#include "charting/scalemath.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(TickStepTest, ChoosesTheLargestOneTwoFiveStepWithEnoughIntervals)
{
    // TickStep takes the high end first and then the low end. A row with low above high expects a
    // negative step. First is the first multiple of the step at or past the low argument in the
    // step's direction, such as 200 for 17..1050.
    struct StepCase {
        int minTicks;
        double high, low;
        double step;
        int subdivisions;
        double first;
    };
    // Steps starting with 2 expect four subdivisions, and steps starting with 1 or 5 expect five.
    // So 0..1000 gives 200 split into short steps of 50, and 0..200 gives 50 split into 10. The
    // equal ends 5..5 expect step 0, one subdivision and first tick 5.
    const StepCase cases[] = {
        {3, 1000, 0, 200, 4, 0},
        {3, 1, 0, 0.2, 4, 0},
        {3, 200, 0, 50, 5, 0},
        {3, 2000000, 0, 500000, 5, 0},
        {3, 0, 1000, -200, 4, 1000},
        {3, 1050, 17, 200, 4, 200},
        {5, 10, 0, 1, 5, 0},
        {3, 0, -20, 5, 5, -20},
        {10, 1000, 0, 100, 5, 0},
        {3, 5, 5, 0, 1, 5},
    };
    for (const StepCase& c : cases) {
        const TTickStep result = TickStep(c.minTicks, c.high, c.low);
        // The step is compared relative to its own size, so the zero-step row needs an exact 0,
        // while First uses an absolute tolerance.
        EXPECT_NEAR(result.Step, c.step, 1e-12 * std::fabs(c.step)) << c.low << ".." << c.high;
        EXPECT_EQ(result.Subdivisions, c.subdivisions) << c.low << ".." << c.high;
        EXPECT_NEAR(result.First, c.first, 1e-9) << c.low << ".." << c.high;
    }
}

TEST(TickStepTest, NeverHangsOnRangesBeyondTheResolution)
{
    // Around 1e20 neighbouring doubles are 16384 apart, so adding 1 changes nothing. Adding 3e4
    // reaches a distinct double, and that range must still give a positive step.
    EXPECT_EQ(TickStep(3, 1e20 + 1, 1e20).Step, 0) << "the two ends are the same double";
    const TTickStep tiny = TickStep(3, 1e20 + 3e4, 1e20);
    EXPECT_GT(tiny.Step, 0);
    const TTickStep notANumber = TickStep(3, std::nan(""), 0);
    EXPECT_EQ(notANumber.Step, 0);
}

TEST(AutoDecimalsTest, FollowTheRange)
{
    // Each pair is a range width and the expected decimals. -1 comes out for both very wide and
    // very narrow ranges, and it is the count that TickLabelText prints in exponent form.
    const std::pair<double, int> linear[] = {{1, 2}, {10, 1}, {50, 0}, {0.1, 3}, {0.01, 4},
                                             {100, 0}, {1e6, -1}, {1e-4, -1}};
    for (const auto& [range, decimals] : linear) {
        // Passing the width as the high end or as the low end gives the same decimals, so only the
        // distance between the ends matters. Both -2 and -3 are treated as automatic here.
        EXPECT_EQ(AutoDecimals(-2, range, 0), decimals) << range;
        EXPECT_EQ(AutoDecimals(-3, 0, range), decimals) << range;
    }
    // A non-negative count, and -1, come back unchanged.
    EXPECT_EQ(AutoDecimals(3, 1000, 0), 3);
    EXPECT_EQ(AutoDecimals(-1, 1000, 0), -1);

    // 1..1000 expects no decimals, 0.01..10 expects three, and 1..1e7 expects exponent form. For
    // logarithmic scales only -2 is resolved.
    EXPECT_EQ(AutoLogDecimals(-2, 1000, 1), 0);
    EXPECT_EQ(AutoLogDecimals(-2, 10, 0.01), 3);
    EXPECT_EQ(AutoLogDecimals(-2, 1e7, 1), -1);
    EXPECT_EQ(AutoLogDecimals(-3, 10, 0.01), -3) << "only -2 is automatic";
}

TEST(ScaleMappingTest, MapsRangesOntoTheAxisSpan)
{
    // With a 400-pixel width and 20-pixel margins the span is 360 pixels. So 0 maps to 20 and 1000
    // to the span's last pixel, 20 + 359 = 379.
    TScaleGeometry horizontal{sctXB, 400, 60, 20, 20, 20, 20};
    TScaleMapping m = RecalcMapping(horizontal, 0, 1000, false, {});
    EXPECT_EQ(ValueToPixel(m, 0, false, 0, 1000, 400), 20);
    EXPECT_EQ(ValueToPixel(m, 1000, false, 0, 1000, 400), 379);

    // Vertical axes run downwards: the high value 100 takes the top pixel 20, and 0 takes the
    // bottom pixel, 300 - 20 - 1 = 279.
    TScaleGeometry vertical{sctYL, 100, 300, 20, 20, 20, 20};
    m = RecalcMapping(vertical, 0, 100, false, {});
    EXPECT_EQ(ValueToPixel(m, 100, false, 0, 100, 100), 20);
    EXPECT_EQ(ValueToPixel(m, 0, false, 0, 100, 100), 279);

    m = RecalcMapping(horizontal, 1, 1000, true, {});
    EXPECT_EQ(ValueToPixel(m, 1, true, 1, 1000, 400), 20);
    EXPECT_EQ(ValueToPixel(m, 1000, true, 1, 1000, 400), 379);
    // On a log axis zero has no position. It is pinned to 0, or on a reversed axis to the last
    // argument, 400.
    EXPECT_EQ(ValueToPixel(m, 0, true, 1, 1000, 400), 0) << "log of 0";
    EXPECT_EQ(ValueToPixel(m, 0, true, 1000, 1, 400), 400) << "log of 0 on a reversed axis";

    const TScaleMapping kept = RecalcMapping(horizontal, -1, 1000, true, m);
    EXPECT_EQ(kept.Factor, m.Factor) << "a log range through 0 keeps the old mapping";

    // A width of 30 is less than the 40 pixels of margins, which leaves no span, so every value
    // maps to 15, half the width.
    TScaleGeometry cramped{sctXB, 30, 60, 20, 20, 20, 20};
    m = RecalcMapping(cramped, 0, 1000, false, {});
    EXPECT_EQ(ValueToPixel(m, 123, false, 0, 1000, 30), 15) << "no span: everything in the middle";

    // This mapping sends 0 to 0.5 and 1 to 1.5, which checks rounding half to even. An overflowing
    // value clamps to the largest int, and NaN gives 0.
    const TScaleMapping half{1, 0.5};
    EXPECT_EQ(ValueToPixel(half, 0, false, 0, 1, 10), 0) << "0.5 rounds to even";
    EXPECT_EQ(ValueToPixel(half, 1, false, 0, 1, 10), 2) << "1.5 rounds to even";
    EXPECT_EQ(ValueToPixel(half, 1e300, false, 0, 1, 10), 2147483647);
    EXPECT_EQ(ValueToPixel(half, std::nan(""), false, 0, 1, 10), 0);
}

TEST(ScaleLabelTextTest, NumbersInscriptionsUserTextsAndTimes)
{
    // Exponent form keeps a leading space where a sign would go. Twelve requested decimals still
    // yield a 14-character text.
    EXPECT_EQ(TickLabelText(-1, 1500), " 1.5E+03");
    EXPECT_EQ(TickLabelText(2, 0.2), "0.20");
    EXPECT_EQ(TickLabelText(12, 12345.5).size(), 14);

    // Past the last item the last one repeats, so items 3 to 5 of a|b|c are all c. A trailing
    // separator makes an empty last item, which repeats as well.
    const char* expected[] = {"a", "b", "c", "c", "c"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(UserTickItem("a|b|c", n), expected[n - 1]);
    EXPECT_EQ(UserTickItem("a|", 2), "");
    EXPECT_EQ(UserTickItem("a|", 7), "");

    // & stands for the value, and without it the value is appended. An empty value empties the
    // whole text.
    EXPECT_EQ(ApplyInscription("& m", "5"), "5 m");
    EXPECT_EQ(ApplyInscription("x=", "5"), "x=5");
    EXPECT_EQ(ApplyInscription("x=", ""), "");

    // A leading space takes the place of the minus sign, and hours widen past two digits. Rounding
    // happens before the split into fields, so 1799.9999999 s shows 00:30:00.
    EXPECT_EQ(ElapsedTimeText(3725.5, false), " 01:02:05");
    EXPECT_EQ(ElapsedTimeText(3725.5, true), " 01:02:05.500");
    EXPECT_EQ(ElapsedTimeText(-90, false), "-00:01:30");
    EXPECT_EQ(ElapsedTimeText(1799.9999999, false), " 00:30:00");
    EXPECT_EQ(ElapsedTimeText(360000, false), " 100:00:00");
}

TEST(ScaleDateTest, ValuesBeforeDayZeroKeepTheirTimeOfDay)
{
    // Scale values are linear in days, while date-time values before day zero keep a positive
    // time-of-day fraction. -1.25 is 1.25 days before day zero, which is day -2 at 18:00, encoded
    // -2.75. Tiny fractions such as -2.000000001 and 5e-9 snap to whole days.
    EXPECT_EQ(ScaleValueToDateTime(-1.25), -2.75);
    EXPECT_EQ(ScaleValueToDateTime(-0.5), -1.5);
    EXPECT_EQ(ScaleValueToDateTime(-2.000000001), -2);
    EXPECT_EQ(ScaleValueToDateTime(5e-9), 0);
    EXPECT_EQ(ScaleValueToDateTime(38781.5), 38781.5);
    // Day -2 prints as 28 December 1899, which puts day zero on 30 December 1899.
    EXPECT_EQ(DateTimeText("dd-mm-yyyy hh:nn", -1.25), "28-12-1899 18:00");
}

} // namespace
