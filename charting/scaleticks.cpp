/*
 * Turns a scale's settings into a TScaleLayout of ticks, without drawing anything. LayoutScale
 * drops ranges with a non-finite end and hands ftDateTime to the calendar layout. For ftTime it
 * tries elapsed time first, and otherwise lays out logarithmic or linear numbers; a logarithmic
 * range under one decade falls back to linear. Every layout adds its ticks through one
 * TScaleCollector, which numbers labelled ticks for user texts and reports Full at MaxScaleTicks,
 * ending the outer tick loops.
 */
#include "charting/scaleticks.h"

#include "charting/scalemath.h"
#include "charting/scaletickcollector.h"

#include <array>
#include <cmath>

// Keeps only Recorded ticks, in drawing order. Once MaxTickListSize (50) values are taken, further
// ones are skipped, but the loop still visits every tick.
std::vector<double> TScaleLayout::TickList() const
{
    std::vector<double> values;
    for (const TScaleTick& tick : Ticks)
        if (tick.Recorded && values.size() < MaxTickListSize)
            values.push_back(tick.Value);
    return values;
}

namespace {

// Number labels end as user texts or inside the inscription.
QString FinishedLabel(const TScaleSettings& scale, TScaleCollector& ticks, const QString& label)
{
    // The number is drawn before LabelType is checked, so the counter advances on every labelled
    // tick. The n-th labelled tick gets user text item n.
    const int n = ticks.NextLabelNumber();
    return scale.LabelType == ftUserText ? UserTickItem(scale.UserTickText, n) : ApplyInscription(scale.ScaleInscript, label);
}

void LayoutLinear(const TScaleSettings& scale, TScaleCollector& ticks)
{
    const TTickStep ts = TickStep(scale.MinTicks, scale.RangeHigh, scale.RangeLow);
    // A zero or non-finite step or first tick gives an empty layout; a zero step would put every
    // tick on one value.
    if (ts.Step == 0 || !std::isfinite(ts.Step) || !std::isfinite(ts.First))
        return;
    // Taking the sign from the step makes both range tests work for descending ranges, where
    // RangeHigh < RangeLow.
    const double sign = ts.Step > 0 ? 1 : -1;
    const double range = scale.RangeHigh - scale.RangeLow;

    // Each tick is first + k * step, so the loops always move on. On a range
    // only a few representable values wide, neighbouring ticks may round to
    // the same value; each is still drawn, recorded and reported.
    const double shortStep = ts.Step / ts.Subdivisions;
    // Starting one major step early produces the short ticks between RangeLow and First. Example:
    // First 10, step 10, 5 subdivisions give a short step of 2 and values 0, 2, 4 …; with RangeLow
    // 3 the ticks begin at 4.
    const double start = ts.First - ts.Step;
    if (scale.ShortTicks) {
        for (int k = 0; k < MaxScaleTicks && !ticks.Full(); ++k) {
            const double v = start + k * shortStep;
            if (sign * (v - scale.RangeHigh) > 0.001 * std::fabs(shortStep))
                break;
            // A thousandth of a short step absorbs the rounding of the step itself.
            if (sign * (v - scale.RangeLow) >= -0.001 * std::fabs(shortStep))
                ticks.Add(MakeTick(v, false, false, true));
        }
    }

    // Computed once, so every number label of the scale has the same decimals.
    const int decimals = AutoDecimals(scale.DecPlaces, scale.RangeHigh, scale.RangeLow);
    // The short-tick pass already recorded the major positions of a horizontal scale.
    const bool record = !scale.Horizontal || !scale.ShortTicks;
    for (int k = 0; k < MaxScaleTicks && !ticks.Full(); ++k) {
        const double v = ts.First + k * ts.Step;
        if (sign * (v - scale.RangeHigh) > 0.001 * std::fabs(ts.Step))
            break;
        // Only when the search for the first tick gave up short of the range.
        if (sign * (v - scale.RangeLow) < -0.001 * std::fabs(ts.Step))
            continue;
        TScaleTick tick = MakeTick(v, true, scale.LabelType != ftNoFigs, record);
        if (tick.Labelled) {
            QString label;
            // A value below 1e-14 of the range is rounding noise and is printed as zero, e.g.
            // 1e-17 on a range of 1. Ranges wider than 100000 spell that zero literally.
            if (std::fabs(v / range) < 1e-14)
                label = std::fabs(range) <= 100000 ? TickLabelText(decimals, 0)
                                                   : QString::fromLatin1(decimals != 0 ? "0.0" : "0");
            else
                label = TickLabelText(decimals, v);
            tick.Label = FinishedLabel(scale, ticks, label);
        }
        ticks.Add(tick);
    }
}

QString LogLabel(const TScaleSettings& scale, int decimals, double v, bool decade)
{
    // Decade ticks show only their exponent (1000 gives "3"); the 2s and 5s get an empty label.
    if (scale.DecPlaces == -3)
        return decade ? TickLabelText(0, std::round(std::log10(v))) : QString();
    QString text = TickLabelText(decimals, v);
    // Drops trailing zeros and a bare point from plain decimals, e.g. "2.500" becomes "2.5" and
    // "5.000" becomes "5"; exponent forms stay as they are.
    if (scale.DecPlaces == -2 && text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

void LayoutLogarithmic(const TScaleSettings& scale, TScaleCollector& ticks)
{
    const double lo = std::min(scale.RangeLow, scale.RangeHigh), hi = std::max(scale.RangeLow, scale.RangeHigh);
    // Logarithms need a positive low end; otherwise there are no ticks.
    if (!(lo > 0))
        return;
    const double decades = std::fabs(std::log10(scale.RangeHigh / scale.RangeLow));
    // Example: 2 .. 15 spans log10(7.5) ≈ 0.88 decades, so it is laid out linearly.
    if (decades < 1) {
        LayoutLinear(scale, ticks);
        return;
    }
    const int decimals = AutoLogDecimals(scale.DecPlaces, hi, lo);
    // Example: over 3 decades, MinTicks 4 adds the 2s and 5s, MinTicks 3 does not.
    const bool withTwoAndFive = scale.MinTicks > decades + 0.5;
    // The slack pushes base below a power of ten that lo equals or barely exceeds, e.g. lo 100
    // gives base 10. add then rejects 10 and keeps 100.
    const double base = std::pow(10.0, std::floor(std::log10(lo * 0.999999999)));
    auto add = [&](double v, bool labelled, bool decade) {
        // Keeps values inside lo .. hi with a relative slack of 1e-9 at each end.
        if (!(lo < v / 0.999999999 && hi > v * 0.999999999))
            return;
        // An unlabelled tick is long only on a vertical scale.
        TScaleTick tick = MakeTick(v, labelled || !scale.Horizontal, labelled, true);
        if (labelled)
            tick.Label = FinishedLabel(scale, ticks, LogLabel(scale, decimals, v, decade));
        ticks.Add(tick);
    };
    for (double m = 1; !ticks.Full(); m *= 10) {
        const double decade = m * base;
        add(decade, true, true);
        if (withTwoAndFive) {
            add(2 * decade, true, false);
            add(5 * decade, true, false);
            if (scale.ShortTicks)
                for (int factor : {3, 4, 6, 7, 8, 9})
                    add(factor * decade, false, false);
        }
        // Example lo 2, hi 500: decades 1, 10 and 100 are visited; hi is below 1000, so the loop
        // stops after adding 200 and 500.
        if (!(hi >= 0.999999999 * base * m * 10))
            break;
    }
}

struct TimeStep {
    double Seconds;
    int Subdivisions;
};

// Candidate major steps in seconds, ascending, each with its number of short ticks per major step.
constexpr std::array<TimeStep, 28> TimeSteps = {{
    {0.001, 5}, {0.002, 4}, {0.005, 5}, {0.01, 5}, {0.02, 4}, {0.05, 5}, {0.1, 5},
    {0.2, 4},   {0.5, 5},   {1, 5},     {2, 4},    {5, 5},    {10, 5},   {20, 4},
    {30, 6},    {60, 6},    {120, 6},   {180, 6},  {300, 5},  {600, 5},  {1200, 6},
    {1800, 6},  {3600, 6},  {7200, 4},  {14400, 4}, {21600, 6}, {43200, 6}, {86400, 6},
}};

// Elapsed seconds as h:mm:ss; false (numbers are drawn instead) when the
// steps would be a day or more, which hours cannot show well, or below the
// millisecond the labels end at.
bool LayoutElapsedTime(const TScaleSettings& scale, TScaleCollector& ticks)
{
    const double range = scale.RangeHigh - scale.RangeLow;
    int index = 28;
    // Leaves index - 1 at the largest step not above range / MinTicks. Example: range 600,
    // MinTicks 5 gives 120, so index is 17: step 120, 6 subdivisions.
    while (index > 0 && std::fabs(range) / scale.MinTicks < TimeSteps[size_t(index - 1)].Seconds)
        --index;
    if (index == 28 || index == 0)
        return false;
    const double sign = scale.RangeLow < scale.RangeHigh ? 1 : -1;
    const double step = sign * TimeSteps[size_t(index - 1)].Seconds;
    const double shortStep = step / TimeSteps[size_t(index - 1)].Subdivisions;
    // Short steps across the range plus 5 spare, capped; in the example, 600 / 20 + 5 = 35.
    const int count = int(std::min<double>(std::trunc(range / shortStep) + 5, MaxScaleTicks));
    // Truncates RangeLow toward zero to a multiple of the step, letting a value just short of a
    // multiple count as it. Example: 130 with step 120 gives 120.
    const double first = std::trunc(scale.RangeLow / step / 0.999999999) * step;
    // Both limits widen outward by a relative 1e-9, whatever their sign.
    const double lowLimit = scale.RangeLow >= 0 ? scale.RangeLow * 0.999999999 : scale.RangeLow / 0.999999999;
    const double highLimit = scale.RangeHigh > 0 ? scale.RangeHigh / 0.999999999 : scale.RangeHigh * 0.999999999;
    auto counts = [&](double v) { return sign * lowLimit <= sign * v && sign * v <= sign * highLimit; };

    if (scale.ShortTicks)
        for (int k = 0; k <= count && !ticks.Full(); ++k) {
            const double v = first + k * shortStep;
            if (counts(v))
                ticks.Add(MakeTick(v, false, false, true));
        }
    for (int k = 0; k <= count && !ticks.Full(); ++k) {
        const double v = first + k * shortStep;
        const double r = std::round(v / step);
        // Major ticks are the short positions within 1% of a whole step. The flag holds for steps
        // of 0.5 s or less. These labels bypass FinishedLabel and its counter.
        if (std::fabs(v / step - r) < 0.01 && counts(v))
            ticks.Add(MakeTick(v, true, true, true, ElapsedTimeText(v, index <= 9)));
    }
    return true;
}

} // namespace

TScaleLayout LayoutScale(const TScaleSettings& scale)
{
    if (!std::isfinite(scale.RangeLow) || !std::isfinite(scale.RangeHigh))
        return {};
    if (scale.LabelType == ftDateTime)
        return LayoutCalendarScale(scale);
    TScaleLayout layout;
    TScaleCollector ticks(layout);
    // LayoutElapsedTime declines before adding any tick, so the numeric layout starts from an
    // empty collector and a label count of zero.
    if (scale.LabelType == ftTime && LayoutElapsedTime(scale, ticks))
        return layout;
    if (scale.Logarithmic)
        LayoutLogarithmic(scale, ticks);
    else
        LayoutLinear(scale, ticks);
    return layout;
}
