#pragma once

#include "charting/qlbtypes.h"
#include "platform/pixelscale.h"

#include <QString>

// The arithmetic of an axis: mapping, tick steps, decimals and label texts.
// Stateless; the ruler and the tick layout call it.

// pixel = Factor * value + Offset, where value is the natural logarithm on a
// logarithmic axis.
struct TScaleMapping {
    double Factor = 1;
    double Offset = 0;
};

struct TScaleGeometry {
    DIdivaType ScaleType = sctXB;
    int Width = 0, Height = 0;
    int MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
    bool IsHorizontal() const { return ScaleType == sctXB || ScaleType == sctXT; }
};

// The geometry in device pixels at a scale: the size and the margins s times
// as large, the base line's first and last pixels where those pixels begin
// (Px(MarginLeft) and Px(Width - MarginRight - 1), and so on).
TScaleGeometry DeviceGeometry(const TScaleGeometry& geometry, const TPixelScale& scale);

// The mapping for a range on an axis. A span of no pixels maps everything to the
// middle; a logarithmic axis with a range end <= 0 keeps `previous`.
TScaleMapping RecalcMapping(const TScaleGeometry& geometry, double rangeLow, double rangeHigh, bool logarithmic,
                            const TScaleMapping& previous);

// Rounded to the nearest pixel (halves to even) and clamped to the int range.
// On a logarithmic axis values <= 1e-100 go to 0, or to `width` on a reversed
// axis. NaN maps to 0.
int ValueToPixel(const TScaleMapping& mapping, double value, bool logarithmic, double rangeLow, double rangeHigh,
                 int width);

struct TTickStep {
    double Step = 0;
    int Subdivisions = 1;
    double First = 0;
};

// A round step (1, 2 or 5 times a power of ten) that still gives minTicks
// intervals, with its short-tick count and the first tick; the thousandth of a
// step it allows below low keeps a tick at low that rounding put just under it.
TTickStep TickStep(int minTicks, double high, double low);

// Decimals of a linear scale's labels: -2 and -3 choose from the range, -1 means
// the exponent form, others stand.
int AutoDecimals(int decPlaces, double high, double low);
// The same for a logarithmic scale, where only -2 is automatic.
int AutoLogDecimals(int decPlaces, double high, double low);

// A number label: FormatFixed with one column, -1 decimals selecting the short
// exponent form (" 1.5E+03"); at most 14 characters.
QString TickLabelText(int decimals, double value);

// Item n (1-based) of a bar-separated list; beyond the end the last item again.
QString UserTickItem(const QString& userTickText, int n);

// Puts a label into its inscription: at the "&" if there is one, else after it.
QString ApplyInscription(const QString& scaleInscript, const QString& label);

// Elapsed seconds as " hh:nn:ss" or " hh:nn:ss.zzz", "-" for negative values.
QString ElapsedTimeText(double seconds, bool withMilliSeconds);

// A scale value (continuous days since day 0) in the date encoding, whose
// fraction before day 0 is the positive time of day.
double ScaleValueToDateTime(double value);
// FormatDateTime of a scale value.
QString DateTimeText(const QString& pattern, double value);
