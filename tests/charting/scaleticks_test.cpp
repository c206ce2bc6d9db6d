/*
 * Checks LayoutScale, which turns a TScaleSettings into a TScaleLayout. The layout holds a list of
 * ticks, each with a value, a major flag, a labelled flag, a label and a date line, plus a message
 * for ranges it cannot lay out and TickList, a capped list of recorded tick values. The helpers at
 * the top build settings from a range and pull values or texts out of a layout, so each test only
 * states settings and compares lists. Linear, logarithmic, elapsed-time and calendar scales are
 * covered in turn, along with ranges that are invalid or near the resolution of doubles.
 */
#include "charting/scaleticks.h"
#include "platform/datetime.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

TScaleSettings Scale(double low, double high, bool horizontal = true)
{
    // Only the range and orientation are set, and every other field keeps its default. In these
    // tests that means short ticks are on and the minimum tick count is the default one.
    TScaleSettings scale;
    scale.RangeLow = low;
    scale.RangeHigh = high;
    scale.Horizontal = horizontal;
    return scale;
}

std::vector<double> Values(const TScaleLayout& layout, bool major)
{
    // The layout's order is kept, so for a reversed range the values come out descending.
    std::vector<double> values;
    for (const TScaleTick& tick : layout.Ticks)
        if (tick.Major == major)
            values.push_back(tick.Value);
    return values;
}

// A text of every labelled tick: its label or its date line.
QStringList LabelledTexts(const TScaleLayout& layout, QString TScaleTick::*text)
{
    // Unlabelled ticks are skipped, so an index into the result counts labelled ticks only. A
    // labelled tick with an empty text still counts.
    QStringList texts;
    for (const TScaleTick& tick : layout.Ticks)
        if (tick.Labelled)
            texts << tick.*text;
    return texts;
}

QStringList Labels(const TScaleLayout& layout)
{
    return LabelledTexts(layout, &TScaleTick::Label);
}

QStringList DateLines(const TScaleLayout& layout)
{
    return LabelledTexts(layout, &TScaleTick::DateLine);
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // The size is asserted first so the index loop never reads past either vector. The tolerance
    // is relative but never below 1e-9, so values near zero need no exact match.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << "tick " << i;
}

TEST(LinearScaleTest, StepsSubdivisionsAndLabels)
{
    struct LinearCase {
        double low, high;
        QStringList labels;
        double shortStep;
    };
    // Each row's short step is the TickStep step divided by its subdivisions: 200 / 4 = 50, 50 / 5
    // = 10, and -200 / 4 = -50 on the reversed range. In the 0..2000000 row only zero is printed
    // in fixed form.
    const LinearCase cases[] = {
        {0, 1000, {"0", "200", "400", "600", "800", "1000"}, 50},
        {0, 1, {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}, 0.05},
        {0, 200, {"0", "50", "100", "150", "200"}, 10},
        {0, 2000000, {"0.0", " 5.0E+05", " 1.0E+06", " 1.5E+06", " 2.0E+06"}, 100000},
        {1000, 0, {"1000", "800", "600", "400", "200", "0"}, -50},
        {-20, 0, {"-20.0", "-15.0", "-10.0", "-5.0", "0.0"}, 1},
    };
    for (const LinearCase& c : cases) {
        const TScaleLayout layout = LayoutScale(Scale(c.low, c.high));
        EXPECT_EQ(Labels(layout), c.labels) << c.low << ".." << c.high;
        const std::vector<double> shortTicks = Values(layout, false);
        ASSERT_GE(shortTicks.size(), 2u);
        EXPECT_NEAR(shortTicks[1] - shortTicks[0], c.shortStep, 1e-9 * std::fabs(c.shortStep))
            << c.low << ".." << c.high;
        EXPECT_NEAR(shortTicks.front(), c.low, 1e-9) << "the short tick at the start is drawn";
        // Short ticks run through the whole range, so the last one sits on the high end as well.
        EXPECT_NEAR(shortTicks.back(), c.high, 1e-9);
    }
}

TEST(LinearScaleTest, HorizontalScalesRecordMajorTicksOnlyOnce)
{
    // With step 200 and short step 50, the short pass alone gives 21 positions from 0 to 1000. A
    // vertical scale adds the six majors again: 21 + 6 = 27.
    const TScaleLayout horizontal = LayoutScale(Scale(0, 1000, true));
    EXPECT_EQ(horizontal.TickList().size(), 21u) << "the short-tick pass covers the major positions";
    const TScaleLayout vertical = LayoutScale(Scale(0, 1000, false));
    EXPECT_EQ(vertical.TickList().size(), 27u) << "vertical scales record the majors again";

    TScaleSettings withoutShortTicks = Scale(0, 1000);
    withoutShortTicks.ShortTicks = false;
    // With short ticks off, only the major positions are recorded.
    ExpectNear(LayoutScale(withoutShortTicks).TickList(), {0, 200, 400, 600, 800, 1000});
}

TEST(LinearScaleTest, UserTextsInscriptionsAndNoFigures)
{
    TScaleSettings scale = Scale(0, 4);
    // MinTicks 4 on 0..4 gives step 1 and five majors. That is two more than the three user items,
    // so the last item repeats.
    scale.MinTicks = 4;
    scale.LabelType = ftUserText;
    scale.UserTickText = "a|b|c";
    EXPECT_EQ(Labels(LayoutScale(scale)), (QStringList{"a", "b", "c", "c", "c"}));

    scale.LabelType = ftNum;
    scale.ScaleInscript = "& m";
    // A range of 4 gets one decimal, and the inscription wraps the formatted number.
    EXPECT_EQ(Labels(LayoutScale(scale)).first(), "0.0 m");
    scale.ScaleInscript = "x=";
    EXPECT_EQ(Labels(LayoutScale(scale)).last(), "x=4.0");

    // ftNoFigs leaves every tick unlabelled, yet the five majors are still laid out.
    scale.LabelType = ftNoFigs;
    const TScaleLayout bare = LayoutScale(scale);
    EXPECT_TRUE(Labels(bare).isEmpty());
    EXPECT_EQ(Values(bare, true).size(), 5u);
}

TEST(LinearScaleTest, TickListKeepsTheFirstFiftyOfManyTicks)
{
    TScaleSettings scale = Scale(0, 1000);
    // MinTicks 10 gives step 100 with five subdivisions: 51 short ticks at 0, 20, ..., 1000 plus
    // 11 majors. The recorded list holds the short positions once and stops at 50 entries, so its
    // last entry is 49 * 20 = 980.
    scale.MinTicks = 10;
    const TScaleLayout layout = LayoutScale(scale);
    EXPECT_EQ(layout.Ticks.size(), 51u + 11u) << "step 100, short ticks every 20";
    ASSERT_EQ(layout.TickList().size(), 50u);
    EXPECT_DOUBLE_EQ(layout.TickList()[49], 980);
}

TEST(LinearScaleTest, ImpossibleRangesGiveNoTicksAndNeverHang)
{
    // NaN and infinite ends give no ticks at all. Ends that are the same double, such as 1e20 and
    // 1e20 + 1, and a range whose width overflows, such as -1e308..1e308, only have to stay within
    // MaxScaleTicks.
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(LayoutScale(Scale(std::nan(""), 1)).Ticks.empty());
    EXPECT_TRUE(LayoutScale(Scale(0, inf)).Ticks.empty());
    EXPECT_TRUE(LayoutScale(Scale(-inf, inf)).Ticks.empty());
    EXPECT_LE(LayoutScale(Scale(1e20, 1e20 + 1)).Ticks.size(), size_t(MaxScaleTicks));
    EXPECT_LE(LayoutScale(Scale(-1e308, 1e308)).Ticks.size(), size_t(MaxScaleTicks));
}

// On a range only a few representable values wide, neighbouring ticks round
// to the same value. Each of them is still laid out and recorded: first + k *
// step for every k up to the end of the range.
TEST(LinearScaleTest, TicksThatRoundToTheSameValueAreAllKept)
{
    // high is the next double above low, two units away, so every tick between them rounds to one
    // of the two ends.
    const double low = 1e16, high = 1.0000000000000002e16;
    TScaleSettings scale = Scale(low, high);
    scale.MinTicks = 3;
    scale.ShortTicks = false;
    TScaleLayout layout = LayoutScale(scale);
    // Six majors come out although only two distinct values exist. The recorded list keeps all six
    // rather than merging equal values.
    EXPECT_EQ(Values(layout, true), (std::vector<double>{low, low, high, high, high, high}));
    EXPECT_EQ(layout.TickList().size(), 6u);

    scale.ShortTicks = true;
    layout = LayoutScale(scale);
    const std::vector<double> shortTicks = Values(layout, false);
    EXPECT_EQ(shortTicks.size(), 30u) << "five short steps of 0.1 in each step of 0.5, up to high";
    // Ten short ticks round to low and twenty to high, which accounts for all thirty.
    EXPECT_EQ(std::count(shortTicks.begin(), shortTicks.end(), low), 10);
    EXPECT_EQ(std::count(shortTicks.begin(), shortTicks.end(), high), 20);
    EXPECT_EQ(Values(layout, true).size(), 6u);
}

// Ranges near the resolution of doubles, in every direction and with every
// minimum tick count: ticks in range, in order, within the bound.
TEST(LinearScaleTest, RangesNearTheResolutionOfDoublesStillGetTheirTicks)
{
    // base covers positive, negative and huge magnitudes. high is base moved up by steps
    // representable values through nextafter, so each range is one to eight units of resolution
    // wide.
    for (double base : {1e15, 1e16, 1e17, -1e16, 1e300, 4503599627370496.0})
        for (int steps = 1; steps <= 8; ++steps)
            for (int minTicks = 2; minTicks <= 10; ++minTicks)
                for (bool reversed : {false, true}) {
                    double high = base;
                    for (int i = 0; i < steps; ++i)
                        high = std::nextafter(high, std::numeric_limits<double>::infinity());
                    // A reversed case swaps the ends, and its ticks must then descend.
                    TScaleSettings s = reversed ? Scale(high, base) : Scale(base, high);
                    s.MinTicks = minTicks;
                    const TScaleLayout layout = LayoutScale(s);
                    const std::string name = std::to_string(base) + " + " + std::to_string(steps) + " values, "
                        + std::to_string(minTicks) + (reversed ? " reversed" : "");
                    // Every combination must give at least one major tick and stay within
                    // MaxScaleTicks. Every tick must lie inside [base, high], and both major and
                    // short ticks must be ordered along the range.
                    ASSERT_FALSE(Values(layout, true).empty()) << name;
                    ASSERT_LE(layout.Ticks.size(), size_t(MaxScaleTicks)) << name;
                    for (bool major : {false, true}) {
                        const std::vector<double> values = Values(layout, major);
                        for (size_t i = 0; i < values.size(); ++i) {
                            ASSERT_TRUE(values[i] >= base && values[i] <= high) << name << " tick " << std::to_string(values[i]);
                            if (i > 0) {
                                ASSERT_TRUE(reversed ? values[i] <= values[i - 1] : values[i] >= values[i - 1]) << name;
                            }
                        }
                    }
                }
}

TEST(LogarithmicScaleTest, DecadesAndTheTwoAndFiveTicks)
{
    // 1..1000 with the default minimum gives only the labelled decade ticks 1, 10, 100 and 1000,
    // and no short ticks.
    TScaleSettings scale = Scale(1, 1000);
    scale.Logarithmic = true;
    TScaleLayout layout = LayoutScale(scale);
    EXPECT_EQ(Labels(layout), (QStringList{"1", "10", "100", "1000"}));
    EXPECT_EQ(layout.Ticks.size(), 4u) << "3 decades: MinTicks 3 is not above 3.5";

    // MinTicks 5 adds labelled ticks at 2 and 5 of each decade. The remaining multiples 3, 4, 6,
    // 7, 8 and 9 become short ticks, with none past 1000.
    scale.MinTicks = 5;
    layout = LayoutScale(scale);
    EXPECT_EQ(Labels(layout), (QStringList{"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
    ExpectNear(Values(layout, false), {3, 4, 6, 7, 8, 9, 30, 40, 60, 70, 80, 90, 300, 400, 600, 700, 800, 900});

    scale.Horizontal = false;
    EXPECT_TRUE(Values(LayoutScale(scale), false).empty()) << "every log tick is long on a vertical scale";
}

TEST(LogarithmicScaleTest, LabelsTrimZerosOrShowExponents)
{
    TScaleSettings scale = Scale(0.01, 10);
    scale.Logarithmic = true;
    // Trailing zeros are trimmed from each decade label, so 0.01 keeps two decimals and 1 keeps
    // none.
    EXPECT_EQ(Labels(LayoutScale(scale)), (QStringList{"0.01", "0.1", "1", "10"}));
    // DecPlaces -3 labels each decade with its exponent, from -2 for 0.01 up to 1 for 10.
    scale.DecPlaces = -3;
    EXPECT_EQ(Labels(LayoutScale(scale)), (QStringList{"-2", "-1", "0", "1"}));
    scale.MinTicks = 5;
    // In exponent mode the 2 and 5 ticks are labelled, but with empty texts.
    EXPECT_EQ(Labels(LayoutScale(scale)).mid(0, 3), (QStringList{"-2", "", ""}));
}

TEST(LogarithmicScaleTest, LessThanADecadeUsesLinearTicks)
{
    // 0.5..2 spans a factor of 4, less than ten, so the linear rule applies. The step is 0.2,
    // starting at 0.6, the first multiple past 0.5, and labels have two decimals.
    TScaleSettings scale = Scale(0.5, 2);
    scale.Logarithmic = true;
    EXPECT_EQ(Labels(LayoutScale(scale)), (QStringList{"0.60", "0.80", "1.00", "1.20", "1.40", "1.60", "1.80", "2.00"}));
}

TEST(ElapsedTimeScaleTest, StepsFromTheTimeTable)
{
    // Seconds 0..7200 take a step of 1800 from the time table, split into six short steps of 300.
    // That gives 7200 / 300 + 1 = 25 short ticks.
    TScaleSettings scale = Scale(0, 7200);
    scale.LabelType = ftTime;
    TScaleLayout layout = LayoutScale(scale);
    EXPECT_EQ(Labels(layout), (QStringList{" 00:00:00", " 00:30:00", " 01:00:00", " 01:30:00", " 02:00:00"}));
    const std::vector<double> shortTicks = Values(layout, false);
    ASSERT_EQ(shortTicks.size(), 25u) << "six subdivisions of 1800 s";
    EXPECT_EQ(shortTicks[1], 300);

    // A one-second range gets a 0.2 s step, and its labels gain milliseconds.
    scale.RangeHigh = 1;
    EXPECT_EQ(Labels(LayoutScale(scale)).at(1), " 00:00:00.200") << "milliseconds below one second";

    // Ten days of seconds take a step of 200000, shown as a plain number instead of a time.
    scale.RangeHigh = 10 * 86400;
    EXPECT_EQ(Labels(LayoutScale(scale)).at(1), "200000") << "a day or more per interval: plain numbers";
}

class CalendarScaleTest : public testing::Test {
protected:
    TScaleLayout Layout(double low, double high, bool horizontal = true, bool shortTicks = true)
    {
        // format is read only when the layout is built, so a test changes it before it calls
        // Layout.
        TScaleSettings scale = Scale(low, high, horizontal);
        scale.LabelType = ftDateTime;
        scale.DateFormat = format;
        scale.ShortTicks = shortTicks;
        return LayoutScale(scale);
    }
    static double Day(int year, int month, int day)
    {
        TDateTime value = 0;
        TryEncodeDate(year, month, day, value);
        return value;
    }

    TDateFormat format = TDateFormat::ScaleDefaults();
};

TEST_F(CalendarScaleTest, EachModeHasItsStepsAndLabels)
{
    struct ModeCase {
        const char* name;
        double low, high;
        QStringList labels;
        double shortStep;
    };
    // Each case starts on a fixed day. The expected short step is the gap between the first two
    // ticks: January's 31 days for months, and the 366 days of the leap year 2000 for years.
    const double day = Day(2006, 3, 5);
    const ModeCase cases[] = {
        {"minutes", day + 0.5, day + 0.5 + 1.0 / 24, {"12:00", "12:20", "12:40", "13:00"}, 5.0 / 1440},
        {"hours of six", day + 0.25, day + 0.5, {"06:00", "08:00", "10:00", "12:00"}, 1.0 / 24},
        {"hours of one day", day, day + 1, {"00:00", "08:00", "16:00", "00:00"}, 2.0 / 24},
        {"days", day, day + 31, {"05-Mar-2006", "12-Mar-2006", "19-Mar-2006", "26-Mar-2006", "02-Apr-2006"}, 1},
        {"months", Day(2006, 1, 1), Day(2007, 1, 1), {"Jan-2006", "Apr-2006", "Jul-2006", "Oct-2006", "Jan-2007"}, 31},
        {"years", Day(2000, 1, 1), Day(2010, 1, 1), {"2000", "2002", "2004", "2006", "2008", "2010"}, 366},
    };
    for (const ModeCase& c : cases) {
        const TScaleLayout layout = Layout(c.low, c.high);
        EXPECT_EQ(Labels(layout), c.labels) << c.name;
        EXPECT_TRUE(layout.Message.isEmpty()) << c.name;
        ASSERT_GE(layout.Ticks.size(), 2u) << c.name;
        // Ticks[0] and Ticks[1] are compared directly, so the first two entries of each layout
        // must be neighbouring short ticks.
        EXPECT_NEAR(layout.Ticks[1].Value - layout.Ticks[0].Value, c.shortStep, 1e-6) << c.name;
    }
}

TEST_F(CalendarScaleTest, DateLinesFollowDateForTime)
{
    const double day = Day(2006, 3, 5);
    // By default the first label and the label where the day changes carry a date. dtOnePerChart
    // keeps only the first, dtAllTicks dates every labelled tick, and dtNone dates none.
    EXPECT_EQ(DateLines(Layout(day, day + 1)), (QStringList{"05-Mar-2006", "", "", "06-Mar-2006"}));
    format.DateForTime = dtOnePerChart;
    EXPECT_EQ(DateLines(Layout(day, day + 1)), (QStringList{"05-Mar-2006", "", "", ""}));
    format.DateForTime = dtAllTicks;
    EXPECT_EQ(DateLines(Layout(day, day + 1)).at(2), "05-Mar-2006");
    format.DateForTime = dtNone;
    EXPECT_EQ(DateLines(Layout(day, day + 1)), (QStringList{"", "", "", ""}));
}

TEST_F(CalendarScaleTest, TimeFormatsAndSeparators)
{
    const double day = Day(2006, 3, 5);
    format.TimeSeparator = QChar('.');
    // The separator replaces the colon in minute labels.
    EXPECT_EQ(Labels(Layout(day + 0.5, day + 0.5 + 1.0 / 24)).at(1), "12.20");
    format.TimeFormat = tfHHhMM;
    // tfHHhMM writes 08:00 as 8h, and tfAMPM writes 16:00 as 4pm.
    EXPECT_EQ(Labels(Layout(day, day + 1)).at(1), "8h");
    format.TimeFormat = tfAMPM;
    EXPECT_EQ(Labels(Layout(day, day + 1)).at(2), "4pm");
}

TEST_F(CalendarScaleTest, ImpossibleRangesShowMessages)
{
    const double day = Day(2006, 3, 5);
    // A reversed range, or ends outside the valid dates such as -700000 or 4e6, gives a message
    // instead of ticks. On vertical scales the message is broken into short lines.
    EXPECT_EQ(Layout(10, 5).Message, QStringList{"invalid DateTime scale"});
    EXPECT_EQ(Layout(10, 5, false).Message, (QStringList{"invalid", "DateTime", "scale"}));
    EXPECT_EQ(Layout(-700000, 5).Message, QStringList{"invalid DateTime scale"});
    EXPECT_EQ(Layout(0, 4e6).Message, QStringList{"invalid DateTime scale"});
    // 1e-7 of a day is under 0.01 s and is refused on both orientations. 1e-5 of a day, about 0.86
    // s, is refused horizontally but laid out in sub-second mode vertically.
    EXPECT_EQ(Layout(day, day + 1e-7).Message, QStringList{"DateTime range is below 1 second"});
    EXPECT_EQ(Layout(day, day + 1e-7, false).Message,
              (QStringList{"DateTime", "range is", "below 1", "second"}));
    EXPECT_EQ(Layout(day, day + 1e-5).Message, QStringList{"DateTime range is below 1 second"});
    const TScaleLayout subSecond = Layout(day, day + 1e-5, false);
    EXPECT_TRUE(subSecond.Message.isEmpty());
    EXPECT_EQ(Labels(subSecond).at(1), "00:00:00.200") << "sub-second mode on a vertical scale";
    EXPECT_TRUE(Layout(std::nan(""), day).Ticks.empty());
}

TEST_F(CalendarScaleTest, LongRangesStopAtTheLastValidYear)
{
    // The full valid span gets labels every 2000 years and short ticks every 1000. The last tick
    // is 9000-01-01, the last short step that stays inside the valid dates.
    const TScaleLayout layout = Layout(MinDateTime, MaxDateTime);
    EXPECT_TRUE(layout.Message.isEmpty());
    EXPECT_EQ(Labels(layout), (QStringList{"2000", "4000", "6000", "8000"}));
    EXPECT_DOUBLE_EQ(layout.Ticks.back().Value, Day(9000, 1, 1)) << "a short tick every 1000 years";
}

} // namespace
