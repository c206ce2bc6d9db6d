/*
 * Works out, for each of 16 layers, the maps from world values (or their natural logarithms) to
 * pixels on both axes, and inverts them for PixelToWorld. Calc caches each layer's result by its
 * exact inputs, so repainting with an unchanged area and unchanged ranges skips the
 * extended-precision divisions. Before a layer's first Calc it keeps Factor 1 and Offset 0.
 */
#include "charting/layertransforms.h"

#include <cmath>

void TLayerTransforms::Axis::Calc(long double first, long double last, const TAxisStyle& style, double middle,
                                  int belowZero)
{
    Logarithmic = style.Logarithmic;
    BelowZero = belowZero;
    // With equal ends, Factor 0 sends every value to `middle`.
    if (last == first) {
        Factor = 0;
        Offset = middle;
        FactorD = 0;
        OffsetD = middle;
        return;
    }
    long double l = style.RangeLow, r = style.RangeHigh;
    if (Logarithmic) {
        l = std::log(l);
        r = std::log(r);
    }
    // Example: first 10, last 110, l 0, r 50 gives Factor 2 and Offset (10·50 − 110·0)/50 = 10, so
    // value 0 maps to 10 and value 50 maps to 110.
    Factor = (last - first) / (r - l);
    Offset = (first * r - last * l) / (r - l);
    FactorD = double(Factor);
    OffsetD = double(Offset);
}

double TLayerTransforms::Axis::Value(int pixel) const
{
    // This solves pixel = Factor·u + Offset for u, and exp undoes the logarithm on a logarithmic
    // axis.
    const long double u = (pixel - Offset) / Factor;
    return double(Logarithmic ? std::exp(u) : u);
}

void TLayerTransforms::Calc(int layer, const TDataArea& area, const TAxisStyle& x, const TAxisStyle& y)
{
    Layer& l = layers_[IndexOf(layer)];
    // A chart works out every layer on each paint; most have not changed, and
    // extended-precision divisions are slow.
    const Inputs from{area,
                      std::bit_cast<uint64_t>(x.RangeLow),
                      std::bit_cast<uint64_t>(x.RangeHigh),
                      std::bit_cast<uint64_t>(y.RangeLow),
                      std::bit_cast<uint64_t>(y.RangeHigh),
                      x.Logarithmic,
                      y.Logarithmic};
    // The range ends are compared by their bits, so 0.0 and −0.0 count as different inputs, while
    // a NaN matches itself.
    if (l.Calculated && l.From == from)
        return;
    l.Calculated = true;
    l.From = from;
    // A data area of no pixels maps everything to the middle of the control.
    const bool noWidth = area.Right <= area.Left, noHeight = area.Bottom <= area.Top;
    l.X.Calc(area.Left, noWidth ? area.Left : area.Right, x, area.Width / 2.0,
             x.RangeHigh >= x.RangeLow ? 0 : area.Width);
    // Bottom comes first so that larger y values go up the screen. A value below zero on an
    // ascending y axis falls to the bottom, at Height.
    l.Y.Calc(area.Bottom, noHeight ? area.Bottom : area.Top, y, area.Height / 2.0,
             y.RangeHigh >= y.RangeLow ? area.Height : 0);
}

TWorldPoint TLayerTransforms::PixelToWorld(int layer, int px, int py) const
{
    const Layer& l = layers_[IndexOf(layer)];
    return {l.X.Value(px), l.Y.Value(py)};
}
