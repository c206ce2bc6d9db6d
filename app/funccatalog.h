#pragma once

#include <QString>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// The five functions of the simulation on [0, 1000], their fixed ranges and
// exact areas, and the left Riemann sums. No window or drawing code here.

constexpr int FuncCount = 5;

// The slice widths the student can choose, and the one the window starts with.
constexpr int MinSliceWidth = 1;
constexpr int MaxSliceWidth = 200;
constexpr int DefaultSliceWidth = 50;

// The summation interval, which is also the x range of the function chart.
constexpr double SumXLow = 0;
constexpr double SumXHigh = 1000;

// The names of the functions, as the window lists them (translated at start-up).
constexpr std::array<const char*, FuncCount> FuncCaption = {
    "LX_horizontal line", "LX_increasing line", "LX_decreasing line", "LX_semicircle", "LX_polynomial",
};

struct TPlotRange {
    double XLow, XHigh, YLow, YHigh;
};

struct TErrorRange {
    double YLow, YHigh;
};

// What the function chart shows of each function: the interval, and a y range
// that holds its curve.
constexpr std::array<TPlotRange, FuncCount> FuncPlotRange = {{
    {SumXLow, SumXHigh, 0, 10},
    {SumXLow, SumXHigh, 0, 100},
    {SumXLow, SumXHigh, 0, 100},
    {SumXLow, SumXHigh, 0, 760},
    {SumXLow, SumXHigh, 0, 2000},
}};

// Percent range of the error chart's y axis.
constexpr std::array<TErrorRange, FuncCount> FuncErrorRange = {{
    {-10, 10},
    {-20, 0},
    {0, 20},
    {-8, 8},
    {-20, 0},
}};

// Exact areas in hundreds of square units. Stored, not computed: the semicircle's
// is rounded to one decimal, and the polynomial's is the value the lesson uses.
constexpr std::array<double, FuncCount> FuncExactArea = {70.0, 450.0, 450.0, 2513.3, 7325.5};

// f(X) of function FuncIndex; 0 for an index outside 0 .. 4.
double FuncValue(int FuncIndex, double X);

// The semicircle's circle: its centre on the x axis and its radius.
constexpr double SemicircleCentreX = 500;
constexpr double SemicircleRadius = 400;

// How the function chart draws each curve: a straight line from the value at
// the interval's low end to the value at its high end; the whole circle of the
// semicircle (the y range shows its upper half); or one segment per unit of x,
// whose first segment starts at the origin, not at f(0), as the lesson's
// picture has it.
enum class TCurveShape { Line, Circle, UnitSegmentsFromOrigin };
constexpr std::array<TCurveShape, FuncCount> FuncCurveShape = {
    TCurveShape::Line, TCurveShape::Line, TCurveShape::Line, TCurveShape::Circle, TCurveShape::UnitSegmentsFromOrigin,
};

// More slices than this are refused: the sum would take too long to be useful.
constexpr double MaxSliceCount = 1e7;

// Calls visit(x, xEnd, height) for every slice of the left sum over [XLow, XHigh]:
// slices of the given width from XLow, the last one clipped to XHigh, each as
// high as the function at its left edge. The one loop behind the sum and the
// drawing of its rectangles. Returns false, visiting nothing, when the width is
// not a positive number, an end is not finite, a step would not move x, or
// there would be more than MaxSliceCount slices.
template <class Visit>
bool ForEachLeftSlice(int FuncIndex, double Width, double XLow, double XHigh, Visit&& visit)
{
    if (!(Width > 0) || !std::isfinite(Width) || !std::isfinite(XLow) || !std::isfinite(XHigh))
        return false;
    if ((XHigh - XLow) / Width > MaxSliceCount)
        return false;
    // Every step must move x, or the loop would never end.
    const double largest = std::fmax(std::fabs(XLow), std::fabs(XHigh));
    if (!(largest + Width > largest))
        return false;
    for (double x = XLow; XHigh > x; x += Width) {
        double xEnd = x + Width;
        if (!(XHigh >= xEnd))
            xEnd = XHigh;
        visit(x, xEnd, FuncValue(FuncIndex, x));
    }
    return true;
}

// The raw left Riemann sum (square units); NaN where ForEachLeftSlice refuses.
// `visit` sees every slice on the way, so that drawing the slices costs no second pass.
template <class Visit>
double LeftSum(int FuncIndex, double Width, double XLow, double XHigh, Visit&& visit)
{
    double sum = 0;
    const bool valid = ForEachLeftSlice(FuncIndex, Width, XLow, XHigh, [&](double x, double xEnd, double height) {
        sum += height * (xEnd - x);
        visit(x, xEnd, height);
    });
    return valid ? sum : std::numeric_limits<double>::quiet_NaN();
}
double LeftSum(int FuncIndex, double Width, double XLow, double XHigh);

// The displays show areas in hundreds of square units, to fit their digits.
double AreaValue(double Sum);

// Percent error of the left sum over [XLow, XHigh] against the stored exact area.
double PercentError(int FuncIndex, double Width, double XLow = SumXLow, double XHigh = SumXHigh);
// The same for a left sum (square units) already computed.
double PercentErrorOfSum(int FuncIndex, double Sum);

struct TErrorPoint {
    int Width;
    double Percent;
};

// (w, PercentError(w)) for w = 1 .. MaxWidth over the summation interval;
// empty when MaxWidth <= 0.
std::vector<TErrorPoint> ErrorCurve(int FuncIndex, int MaxWidth);

// The text of the area displays: one decimal, "." as separator.
QString FormatArea(double Value);
