/*
 * Holds the stateless arithmetic of an axis. It scales geometry to device pixels, fits a linear
 * map from value (or its natural logarithm) to pixel, and rounds values to pixels. It also chooses
 * a 1-2-5 tick step and label decimals, and formats number, elapsed-time and date labels. The
 * mapping from RecalcMapping is what ValueToPixel consumes.
 */
#include "charting/scalemath.h"

#include "charting/formatfixed.h"
#include "platform/datetime.h"
#include "platform/graphicstypes.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

TScaleGeometry DeviceGeometry(const TScaleGeometry& g, const TPixelScale& scale)
{
    if (scale.IsOne())
        return g;
    TScaleGeometry device = g;
    device.Width = scale.Px(g.Width);
    device.Height = scale.Px(g.Height);
    device.MarginLeft = scale.Px(g.MarginLeft);
    device.MarginTop = scale.Px(g.MarginTop);
    // The end margins are derived from the scaled position of the last pixel, so the base line
    // ends where that pixel's device pixels begin. At scale 2, Width 100 and MarginRight 10 give
    // 199 − Px(89) = 21, not 20.
    device.MarginRight = device.Width - 1 - scale.Px(g.Width - g.MarginRight - 1);
    device.MarginBottom = device.Height - 1 - scale.Px(g.Height - g.MarginBottom - 1);
    return device;
}

TScaleMapping RecalcMapping(const TScaleGeometry& g, double rangeLow, double rangeHigh, bool logarithmic,
                            const TScaleMapping& previous)
{
    // Equal ends would divide by zero, so the previous mapping stands.
    if (rangeHigh == rangeLow)
        return previous;
    const bool horizontal = g.IsHorizontal();
    // The span counts the steps between the first and last base-line pixels, hence the −1.
    const int span = horizontal ? g.Width - g.MarginLeft - g.MarginRight - 1
                                : g.Height - g.MarginTop - g.MarginBottom - 1;
    if (span <= 0)
        return {0, (horizontal ? g.Width : g.Height) / 2.0};
    double low = rangeLow, high = rangeHigh;
    if (logarithmic) {
        // Written this way, the check also rejects NaN ends.
        if (!(low > 0 && high > 0))
            return previous;
        low = std::log(low);
        high = std::log(high);
    }
    TScaleMapping mapping;
    if (horizontal) {
        mapping.Factor = span / (high - low);
        mapping.Offset = g.MarginLeft - low * mapping.Factor;
    } else {
        // On a vertical scale, high sits at the top. Example: MarginTop 0, span 100, low 0 and
        // high 10 give Factor −10 and Offset 100, so 10 maps to 0 and 0 maps to 100.
        mapping.Factor = span / (low - high);
        mapping.Offset = g.MarginTop - high * mapping.Factor;
    }
    return mapping;
}

int ValueToPixel(const TScaleMapping& mapping, double value, bool logarithmic, double rangeLow, double rangeHigh,
                 int width)
{
    // A logarithmic value with no usable logarithm goes to the low end: 0 on an ascending axis,
    // `width` on a reversed one.
    double pixel;
    if (!logarithmic)
        pixel = mapping.Factor * value + mapping.Offset;
    else if (value > 1e-100)
        pixel = mapping.Factor * std::log(value) + mapping.Offset;
    else
        pixel = rangeHigh >= rangeLow ? 0 : width;
    return RoundPixel(pixel);
}

TTickStep TickStep(int minTicks, double high, double low)
{
    TTickStep result;
    result.First = low;
    if (high == low || !std::isfinite(high) || !std::isfinite(low) || minTicks <= 0)
        return result;
    const double sign = low < high ? 1 : -1;
    double t = std::log10(std::fabs(high - low) / minTicks);
    double f = t - std::trunc(t);
    // A t within 1e-10 of a whole number is snapped to it, so exact powers of ten keep mantissa 1.
    if (std::fabs(f) < 1e-10 || std::fabs(f) > 0.9999999999) {
        f = 0;
        t = std::round(t);
    }
    // For a negative t, this makes trunc(t) the floor, and the next step brings f into 0 .. 1.
    // Example: t −0.7 becomes −1.7, and f becomes 0.3.
    if (t < 0 && f != 0)
        t -= 1;
    if (f < 0)
        f += 1;
    const double log2 = std::log10(2.0), log5 = std::log10(5.0);
    double mantissa = 5;
    result.Subdivisions = 5;
    // Example: minTicks 5, low 0 and high 7 give t = log10 1.4 ≈ 0.146, which is below log10 2, so
    // the step is 1 with 5 subdivisions.
    if (f < log2 + 1e-10) {
        mantissa = 1;
    } else if (f < log5 + 1e-10) {
        mantissa = 2;
        result.Subdivisions = 4;
    }
    result.Step = sign * std::pow(10.0, std::trunc(t) + std::log10(mantissa));
    // The search starts one step below the truncated multiple and walks up. In the example, it
    // goes from −1 to 0.
    double first = (std::trunc(low / result.Step) - 1) * result.Step;
    // A step below the resolution of `first` could never reach `low`: the bound keeps this finite.
    for (int i = 0; i < 1000 && sign * (low - first) > 0.001 * std::fabs(result.Step); ++i)
        first += result.Step;
    result.First = first;
    return result;
}

int AutoDecimals(int decPlaces, double high, double low)
{
    if (decPlaces != -2 && decPlaces != -3)
        return decPlaces;
    const double d = std::fabs(high - low);
    if (d >= 1000000 || d <= 0.0001)
        return -1;
    if (d >= 100)
        return 0;
    // This uses the natural logarithm. Example: d 1 gives 2 decimals, d 50 gives 0, and d 0.01
    // gives 2 − (−2) = 4.
    return 2 - int(std::nearbyint(std::log(d) / 2.5));
}

int AutoLogDecimals(int decPlaces, double high, double low)
{
    if (decPlaces != -2)
        return decPlaces;
    const double lo = std::min(high, low), hi = std::max(high, low);
    if (hi - lo >= 1000000 || hi - lo <= 0.0001)
        return -1;
    if (lo >= 1)
        return 0;
    // Example: lo 0.01 gives 1 − (−2) = 3 decimals.
    return 1 - int(std::nearbyint(std::log10(lo)));
}

QString TickLabelText(int decimals, double value)
{
    // FormatFixed receives −2 for the exponent form, and left(14) cuts longer results.
    return FormatFixed(1, decimals == -1 ? -2 : decimals, value).left(14);
}

QString UserTickItem(const QString& userTickText, int n)
{
    const QStringList items = userTickText.split(QLatin1Char('|'));
    // Clamping means n ≤ 0 gives the first item, and empty text yields one empty item.
    return items[std::clamp(n, 1, int(items.size())) - 1];
}

QString ApplyInscription(const QString& scaleInscript, const QString& label)
{
    if (label.isEmpty())
        return label;
    // Only the first "&" is replaced.
    const qsizetype at = scaleInscript.indexOf(QLatin1Char('&'));
    if (at < 0)
        return scaleInscript + label;
    return scaleInscript.left(at) + label + scaleInscript.mid(at + 1);
}

QString ElapsedTimeText(double seconds, bool withMilliSeconds)
{
    // Whole milliseconds first, so that a tick computed as 1799.9999999 reads 00:30:00.
    const long long total = std::llround(std::fabs(seconds) * 1000);
    // Positive values get a leading space so that they line up with negative ones. Hours do not
    // wrap at 24, so 90000 s reads 25:00:00.
    QString text(QLatin1Char(seconds >= 0 ? ' ' : '-'));
    text += QStringLiteral("%1:%2:%3")
                .arg(total / 3600000, 2, 10, QLatin1Char('0'))
                .arg(total / 60000 % 60, 2, 10, QLatin1Char('0'))
                .arg(total / 1000 % 60, 2, 10, QLatin1Char('0'));
    // Example: 3723.5 s gives 3723500 ms, which reads " 01:02:03.500".
    if (withMilliSeconds)
        text += QStringLiteral(".%1").arg(total % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

double ScaleValueToDateTime(double value)
{
    // A value within 1e-8 of a whole day snaps to that day.
    const double nearest = std::round(value);
    if (std::fabs(value - nearest) < 1e-8)
        return nearest;
    if (value >= 0)
        return value;
    // Before day 0 the encoding keeps the day in the integer part and the time,
    // taken positive, in the fraction.
    const double day = std::floor(value);
    // Example: −1.25, which is 18:00 on day −2, gives day −2 and fraction 0.75, so it is encoded
    // as −2.75.
    return day - (value - day);
}

QString DateTimeText(const QString& pattern, double value)
{
    return FormatDateTime(pattern, ScaleValueToDateTime(value));
}
