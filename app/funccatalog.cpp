/*
 * Evaluates the five functions by index and builds on the header's left-sum template: the sum is
 * converted to an area in hundreds of square units and compared with the stored exact area as a
 * percent error. ErrorCurve repeats that comparison for every slice width from 1 up to a limit.
 */
#include "app/funccatalog.h"

#include "charting/formatfixed.h"


double FuncValue(int FuncIndex, double X)
{
    switch (FuncIndex) {
    // The area over [0, 1000] is 7 × 1000 = 7000, which is 70 in hundreds, as FuncExactArea
    // stores.
    case 0: return 7;
    // The exact area is 0.07 × 1000² / 2 + 10 × 1000 = 45000, which is 450 in hundreds.
    case 1: return 0.07 * X + 10;
    case 2: return 80 - 0.07 * X;
    case 3: {
        const double dx = X - SemicircleCentreX;
        // Zero outside the circle, at its edge included: X = 100 gives dx = -400, which is not
        // below the radius, so the result is 0; X = 500 gives 400.
        return std::fabs(dx) < SemicircleRadius ? std::sqrt(SemicircleRadius * SemicircleRadius - dx * dx) : 0;
    }
    // The factor order matters for the last digits of the lesson's numbers.
    case 4: return X * ((X - 400) * 0.00001 * (X - 300)) - X * ((X - 200) * 0.007) + 3 * X + 100;
    default: return 0;
    }
}

double LeftSum(int FuncIndex, double Width, double XLow, double XHigh)
{
    // A visitor that does nothing, for callers that need only the total.
    return LeftSum(FuncIndex, Width, XLow, XHigh, [](double, double, double) {});
}

double AreaValue(double Sum)
{
    return Sum / 100;
}

double PercentError(int FuncIndex, double Width, double XLow, double XHigh)
{
    // An index outside 0 .. 4 gives 0 rather than reading past the table of exact areas.
    if (FuncIndex < 0 || FuncIndex >= FuncCount)
        return 0;
    return PercentErrorOfSum(FuncIndex, LeftSum(FuncIndex, Width, XLow, XHigh));
}

double PercentErrorOfSum(int FuncIndex, double Sum)
{
    if (FuncIndex < 0 || FuncIndex >= FuncCount)
        return 0;
    const double exact = FuncExactArea[size_t(FuncIndex)];
    // For example, function 1 at width 50: the left sum is 50 × Σ(3.5k + 10) for k = 0 .. 19,
    // which is 43250, or 432.5 in hundreds, so the error is (432.5 − 450) × 100 / 450 ≈ −3.89 %.
    return ((AreaValue(Sum) - exact) * 100) / exact;
}

std::vector<TErrorPoint> ErrorCurve(int FuncIndex, int MaxWidth)
{
    std::vector<TErrorPoint> curve;
    if (MaxWidth <= 0)
        return curve;
    curve.reserve(size_t(MaxWidth));
    // Each width uses the default interval [SumXLow, SumXHigh].
    for (int width = 1; width <= MaxWidth; ++width)
        curve.push_back({width, PercentError(FuncIndex, width)});
    return curve;
}

QString FormatArea(double Value)
{
    return FormatFixed(1, 1, Value);
}
