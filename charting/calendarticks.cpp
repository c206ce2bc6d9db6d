/*
 * Lays out the ticks of a date/time scale whose values count days, with the fraction giving the
 * time of day. LayoutCalendarScale checks the range and divides its span by MinTicks to get days
 * per tick. That figure picks one of four time modes, days, months or years. Each layout walks
 * positions from the low end up to RangeHigh and adds them to a TScaleCollector until it is full
 * or the range ends. With ShortTicks the walk uses the smaller step, and only positions on the
 * major step become major, labelled ticks. Labels and date lines come from the patterns of
 * TDateFormat.
 */
#include "charting/dateformat.h"
#include "charting/scalemath.h"
#include "charting/scaletickcollector.h"
#include "charting/scaleticks.h"
#include "platform/datetime.h"

#include <array>
#include <cmath>

namespace {

// Accepted bounds of scale values in days; a range outside them gets the "invalid DateTime scale"
// message instead of ticks.
constexpr double MinCalendarValue = -693593;
constexpr double MaxCalendarValue = 3000000;
// Slack for comparing positions with the range ends, so a position computed a hair past an end
// still counts as on it.
constexpr double Tolerance = 1e-8;

// Step tables are searched for the largest entry not above a computed value;
// the slack keeps a value that is exact on paper (20 minutes) from rounding below it.
bool NotAbove(double entry, double value)
{
    return entry <= value * (1 + 1e-9);
}

TDateParts PartsOf(double value)
{
    TDateParts parts;
    DecodeDateTime(ScaleValueToDateTime(value), parts);
    return parts;
}

// The value is preset to 0, and that 0 is returned whenever the encode does not set it.
double FirstOfMonth(int year, int month)
{
    TDateTime value = 0;
    TryEncodeDate(year, month, 1, value);
    return value;
}

// Steps of a time mode: major steps in units of 1 / UnitsPerDay days, each with its short step.
struct TimeMode {
    double UnitsPerDay;
    std::array<int, 6> Major;
    std::array<int, 6> Short;
    int PatternRow; // 0 hours, 1 minutes, 2 seconds, 3 sub-second
};

constexpr TimeMode HoursMode{24, {1, 2, 3, 6, 8, 12}, {1, 1, 1, 2, 2, 3}, 0};
constexpr TimeMode MinutesMode{1440, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}, 1};
constexpr TimeMode SecondsMode{86400, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}, 2};
constexpr TimeMode SubSecondMode{8640000, {1, 2, 5, 10, 20, 50}, {1, 1, 1, 5, 10, 10}, 3};

QString TimePattern(const TimeMode& mode, const TDateFormat& format)
{
    // Rows: hours, minutes, seconds, sub-second; columns: tfHHMMSS, tfHHhMM, tfAMPM. S is the separator.
    static const std::array<std::array<const char*, 3>, 4> patterns = {{
        {R"(hh"S"nn)", R"(h"h")", R"(ham/pm)"},
        {R"(hh"S"nn)", R"(h"h"nn)", R"(h"S"nnam/pm)"},
        {R"(hh"S"nn"S"ss)", R"(h"h"nn"S"ss)", R"(h"S"nn"."ssam/pm)"},
        {R"(hh"S"nn"S"ss.zz)", R"(h"h"nn"S"ss.zz)", R"(h"S"nn"."ss.zzam/pm)"},
    }};
    // TimeFormat values past the third column fall back to the am/pm column.
    const size_t column = std::min<size_t>(format.TimeFormat, 2);
    QString pattern = QString::fromLatin1(patterns[size_t(mode.PatternRow)][column]);
    // Every S becomes the time separator; inside double quotes it is written literally, whatever
    // character it is.
    return pattern.replace(QLatin1Char('S'), format.TimeSeparator);
}

void LayoutTimeMode(const TScaleSettings& scale, const TDateFormat& format, const TimeMode& mode, double daysPerTick,
                    TScaleCollector& ticks)
{
    // Picks the largest major step not above the units per tick, or the first if none fits. For
    // example, MinutesMode at 0.0125 days per tick gives 18 minutes, so step 10 is chosen with
    // short step 2.
    size_t index = 0;
    for (size_t i = 0; i < mode.Major.size(); ++i)
        if (NotAbove(mode.Major[i], mode.UnitsPerDay * daysPerTick))
            index = i;
    const int64_t major = mode.Major[index];
    const int64_t shortStep = mode.Short[index];
    const double unit = 1 / mode.UnitsPerDay;
    // Positions count in whole units from midnight of the first day, so that
    // "a multiple of the major step" is exact.
    const double midnight = std::floor(scale.RangeLow);
    const double lowUnits = (scale.RangeLow - midnight) * mode.UnitsPerDay;
    // First multiple of the major step at or above the low end, in units from midnight; e.g. 35
    // units with step 10 gives 40. The -1e-9 keeps an exact multiple from being raised to the next
    // one.
    int64_t units = int64_t(std::ceil(lowUnits / double(major) - 1e-9)) * major;
    // Steps back so the short ticks before the first major one are walked too. Positions that end
    // up below RangeLow are skipped in the loop.
    if (scale.ShortTicks)
        while (units * unit + midnight > scale.RangeLow + Tolerance)
            units -= shortStep;
    const int64_t scanStep = scale.ShortTicks ? shortStep : major;
    const QString timePattern = TimePattern(mode, format);
    const QString datePattern = format.DatePattern();
    int lastDay = 0;
    bool dateWritten = false;
    for (; !ticks.Full(); units += scanStep) {
        const double v = midnight + units * unit;
        // Written as a negated "<" so that a NaN position also ends the walk.
        if (!(v - scale.RangeHigh < Tolerance))
            break;
        if (v < scale.RangeLow - Tolerance)
            continue;
        TScaleTick tick = MakeTick(v, false, false, true);
        // Major positions are the multiples of the major step from midnight, so only they get a
        // label when short ticks are on.
        if (!scale.ShortTicks || units % major == 0) {
            tick.Major = tick.Labelled = true;
            tick.Label = DateTimeText(timePattern, v);
            const int day = PartsOf(v).Day;
            // Picks which major ticks carry a date line: every one, only the first, or the first
            // plus each whose day of month differs from the last dated tick.
            const bool writeDate = format.DateForTime == dtAllTicks
                || (format.DateForTime == dtOnePerChart && !dateWritten)
                || (format.DateForTime == dtOnePerDay && (!dateWritten || day != lastDay));
            if (writeDate) {
                tick.DateLine = DateTimeText(datePattern, v);
                dateWritten = true;
                lastDay = day;
            }
        }
        ticks.Add(tick);
    }
}

// Gives a remainder in 0 .. divisor - 1 even for negative values; e.g. Modulo(-3, 7) = -3 + 7 = 4.
int64_t Modulo(int64_t value, int64_t divisor)
{
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

void LayoutDays(const TScaleSettings& scale, const TDateFormat& format, double daysPerTick, TScaleCollector& ticks)
{
    static constexpr std::array<int, 6> majors = {1, 2, 3, 7, 14, 28};
    int major = 1;
    for (int candidate : majors)
        if (NotAbove(candidate, daysPerTick))
            major = candidate;
    // Steps of 14 or 28 days get weekly short ticks; smaller steps get daily ones.
    const int shortStep = major >= 14 ? 7 : 1;
    TDateTime januaryFirst = 0;
    TryEncodeDate(PartsOf(scale.RangeLow).Year, 1, 1, januaryFirst);
    // Starts on a multiple of the step counted from January 1 of the low year, at or below
    // RangeLow. For example, step 7 with RangeLow 10.5 days after January 1 gives floor(1.5) * 7,
    // which is January 1 + 7.
    const double start = januaryFirst + std::floor((scale.RangeLow - januaryFirst) / major) * major;
    // start is a whole day, so positions one major step apart share this remainder; with short
    // ticks, that is how the walk tells which positions are major.
    const int64_t phase = Modulo(std::llround(start), major);
    const int scanStep = scale.ShortTicks ? shortStep : major;
    const QString pattern = format.DatePattern();
    for (int k = 0; !ticks.Full(); ++k) {
        const double v = start + double(k) * scanStep;
        if (!(v - scale.RangeHigh < Tolerance))
            break;
        if (v < scale.RangeLow - Tolerance)
            continue;
        TScaleTick tick = MakeTick(v, true, true, true);
        if (scale.ShortTicks && Modulo(std::llround(v), major) != phase)
            tick.Major = tick.Labelled = false;
        else
            tick.Label = DateTimeText(pattern, v);
        ticks.Add(tick);
    }
}

// Month and year: M"S"Y, or Y"S"M for year-first dates, M alone without a year.
QString MonthPattern(const TDateFormat& format)
{
    const QString month = format.MonthPiece(), year = format.YearPiece();
    if (year.isEmpty())
        return month;
    return format.DateOrder == doYYMMDD ? year + format.QuotedSeparator() + month
                                          : month + format.QuotedSeparator() + year;
}

void LayoutMonths(const TScaleSettings& scale, const TDateFormat& format, TScaleCollector& ticks)
{
    // Converts days per tick to months at 365.25 / 12 days each; the step is the largest of 1, 2,
    // 3, 4, 6 not above it.
    const double monthsPerTick = (scale.RangeHigh - scale.RangeLow) / 30.4375 / scale.MinTicks;
    int step = 1;
    for (int candidate : {1, 2, 3, 4, 6})
        if (NotAbove(candidate, monthsPerTick))
            step = candidate;
    const TDateParts low = PartsOf(scale.RangeLow);
    int year = low.Year, month = low.Month;
    // Adds months and carries whole years; e.g. month 11 plus 3 gives 14, then year + 1 and month
    // 2.
    auto advance = [&year, &month](int months) {
        month += months;
        year += (month - 1) / 12;
        month = (month - 1) % 12 + 1;
    };
    // Without short ticks the walk starts at a month whose number is one more than a multiple of
    // step; with step 3 that is January, April, July or October. With short ticks every month is
    // walked and those months are the major ones.
    if (step > 1 && !scale.ShortTicks)
        while (month % step != 1)
            advance(1);
    const QString pattern = MonthPattern(format);
    while (year <= 9999 && !ticks.Full()) {
        const double v = FirstOfMonth(year, month);
        if (!(v - scale.RangeHigh < Tolerance))
            break;
        if (v >= scale.RangeLow - Tolerance) {
            TScaleTick tick = MakeTick(v, true, true, true);
            if (scale.ShortTicks && step > 1 && month % step != 1)
                tick.Major = tick.Labelled = false;
            else
                tick.Label = DateTimeText(pattern, v);
            ticks.Add(tick);
        }
        advance(scale.ShortTicks ? 1 : step);
    }
}

void LayoutYears(const TScaleSettings& scale, const TDateFormat& format, TScaleCollector& ticks)
{
    // Rounds years per tick (at least 1) down to 1, 2 or 5 times a power of ten. For example, 37
    // years gives log 1.57, mantissa 3.7, f 2 and major 20.
    const double yearsPerTick = std::max(1.0, (scale.RangeHigh - scale.RangeLow) / 365.25 / scale.MinTicks);
    const double e = std::log10(yearsPerTick);
    const double mantissa = std::pow(10.0, e - std::trunc(e));
    const int f = mantissa >= 5 ? 5 : mantissa >= 2 ? 2 : 1;
    const int major = int(std::lround(std::pow(10.0, std::trunc(e)) * f));
    // The short step is major / 5 for a 5-based step and major / 2 otherwise; e.g. 20 gives 10, 50
    // gives 10, and 1 stays 1.
    const int scanStep = !scale.ShortTicks || major <= 1 ? major : int(std::lround(double(major) / (f == 5 ? 5 : 2)));
    const int lowYear = PartsOf(scale.RangeLow).Year;
    // Rounds the low year up to a multiple of scanStep; if that is the low year itself and
    // RangeLow lies after its January 1, the next multiple is taken instead.
    int year = (lowYear + scanStep - 1) / scanStep * scanStep;
    if (year == lowYear && scale.RangeLow > FirstOfMonth(lowYear, 1) + Tolerance)
        year += scanStep;
    for (; year <= 9999 && !ticks.Full(); year += scanStep) {
        const double v = FirstOfMonth(year, 1);
        if (!(v - scale.RangeHigh < Tolerance))
            break;
        TScaleTick tick = MakeTick(v, true, true, true);
        if (scale.ShortTicks && year % major != 0) {
            tick.Major = tick.Labelled = false;
        } else if (format.YearLength == ylYY) {
            tick.Label = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
        } else if (format.YearLength == ylYYYY) {
            tick.Label = QString::number(year);
        }
        ticks.Add(tick);
    }
}

QStringList Message(bool horizontal, const QStringList& verticalLines)
{
    // A horizontal scale shows the message joined by spaces on one line; a vertical one shows each
    // group on its own line.
    return horizontal ? QStringList{verticalLines.join(QLatin1Char(' '))} : verticalLines;
}

} // namespace

TScaleLayout LayoutCalendarScale(const TScaleSettings& scale)
{
    TScaleLayout layout;
    const TDateFormat& format = scale.DateFormat;

    // Also fails when either bound is NaN, since every comparison with NaN is false.
    if (!(scale.RangeHigh >= scale.RangeLow && scale.RangeLow >= MinCalendarValue && scale.RangeHigh <= MaxCalendarValue)) {
        layout.Message = Message(scale.Horizontal, {QStringLiteral("invalid"), QStringLiteral("DateTime"), QStringLiteral("scale")});
        return layout;
    }
    const QStringList belowOneSecond = {QStringLiteral("DateTime"), QStringLiteral("range is"),
                                        QStringLiteral("below 1"), QStringLiteral("second")};
    // Days per tick. Sub-second spacing gets only the message on horizontal scales, and on
    // vertical ones only below 1.1574e-7. The next thresholds, 1.1574e-5, 6.9444e-4 and 0.041667,
    // are 1 / 86400, 1 / 1440 and 1 / 24 of a day. Above 30 days per tick months are used, and
    // above 366 years.
    const double p = (scale.RangeHigh - scale.RangeLow) / scale.MinTicks;
    TScaleCollector ticks(layout);
    if (p <= 1.1574e-7 || (p <= 1.1574e-5 && scale.Horizontal))
        layout.Message = Message(scale.Horizontal, belowOneSecond);
    else if (p <= 1.1574e-5)
        LayoutTimeMode(scale, format, SubSecondMode, p, ticks);
    else if (p <= 6.9444e-4)
        LayoutTimeMode(scale, format, SecondsMode, p, ticks);
    else if (p <= 0.041667)
        LayoutTimeMode(scale, format, MinutesMode, p, ticks);
    else if (p <= 1)
        LayoutTimeMode(scale, format, HoursMode, p, ticks);
    else if (p <= 30)
        LayoutDays(scale, format, p, ticks);
    else if (p > 366)
        LayoutYears(scale, format, ticks);
    else
        LayoutMonths(scale, format, ticks);
    return layout;
}
