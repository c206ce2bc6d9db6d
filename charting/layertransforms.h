#pragma once

#include "charting/axisstyle.h"
#include "platform/graphicstypes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

// A point in the world coordinates of a layer.
struct TWorldPoint {
    double X = 0;
    double Y = 0;
};

// The data area of a chart in control pixels (both ends included) and the
// control's size, which the transforms map onto.
struct TDataArea {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width = 0, Height = 0;
    bool operator==(const TDataArea&) const = default;
};

// The world-to-pixel mappings of a chart's layers, worked out once per change
// so that mapping a point costs a multiply-add per axis; extended precision
// keeps wide ranges exact to the pixel. Layer numbers are 1-based; a number
// outside 1 .. 16 is taken as the nearest layer, as every item's layer is.
class TLayerTransforms {
public:
    static constexpr int LayerCount = 16;

    // Maps the x range onto Left .. Right and the y range onto Bottom .. Top.
    void Calc(int layer, const TDataArea& area, const TAxisStyle& x, const TAxisStyle& y);

    // Inline: the replay converts every point of every item.
    TPoint WorldToPixel(int layer, double X, double Y) const
    {
        const Layer& l = layers_[IndexOf(layer)];
        return {l.X.Rounded(X), l.Y.Rounded(Y)};
    }
    TWorldPoint PixelToWorld(int layer, int px, int py) const;

    class TMapping;
    // WorldToPixel of one layer, for many points in a row.
    TMapping Mapping(int layer) const;

private:
    struct Axis {
        long double Factor = 1, Offset = 0;
        // The same in double precision, for the fast path of Rounded.
        double FactorD = 1, OffsetD = 0;
        bool Logarithmic = false;
        // Where a value with no logarithm (<= 1e-100) goes.
        int BelowZero = 0;

        void Calc(long double first, long double last, const TAxisStyle& style, double middle, int belowZero);
        long double Pixel(double value) const
        {
            if (!Logarithmic)
                return Factor * value + Offset;
            if (value > MinLogarithmicValue)
                return Factor * std::log(static_cast<long double>(value)) + Offset;
            return BelowZero;
        }
        // RoundPixel(Pixel(value)), mostly without the slow extended arithmetic.
        // While both terms stay below 2^20 in size, the double result lies
        // within 2^-30 of the extended one; unless it is that close to a half,
        // both round to the same pixel. Near a half, for values far off, not a
        // number, and on logarithmic axes the extended value decides.
        int Rounded(double value) const
        {
            int pixel;
            if (FastRounding() && FastRounded(FactorD * value, OffsetD, pixel))
                return pixel;
            return RoundPixel(Pixel(value));
        }
        static constexpr double FastLimit = 1048576.0;
        // Whether Rounded may take its fast path at all (the same for every value).
        bool FastRounding() const { return !Logarithmic && std::fabs(OffsetD) < FastLimit; }
        // The fast path for FactorD * value: false where the extended value must decide.
        static bool FastRounded(double product, double offset, int& pixel)
        {
            constexpr double shift = 6755399441055744.0;
            if (!(std::fabs(product) < FastLimit))
                return false;
            const double exact = product + offset;
            const double nearest = (exact + shift) - shift;
            if (!(std::fabs(exact - nearest) < 0.5 - 1e-6))
                return false;
            pixel = int(nearest);
            return true;
        }
        double Value(int pixel) const;
    };
    // What a layer's mapping was worked out from: the same again leaves it as it is.
    struct Inputs {
        TDataArea Area;
        uint64_t XLow = 0, XHigh = 0, YLow = 0, YHigh = 0; // the bits of the range ends
        bool XLogarithmic = false, YLogarithmic = false;
        bool operator==(const Inputs&) const = default;
    };
    struct Layer {
        Axis X, Y;
        bool Calculated = false;
        Inputs From;
    };

public:
    static int ClampedLayer(int layer) { return std::clamp(layer, 1, LayerCount); }

private:
    static size_t IndexOf(int layer) { return size_t(ClampedLayer(layer) - 1); }

    std::array<Layer, LayerCount> layers_{};
};

// A layer's mapping with what Rounded decides once per axis taken out of the
// loop over the points: the same pixels as WorldToPixel. It refers to the
// transforms, which must outlive it and stay unchanged while it is used.
class TLayerTransforms::TMapping {
public:
    explicit TMapping(const Layer& layer)
        : layer_(&layer), factor_{layer.X.FactorD, layer.Y.FactorD}, offset_{layer.X.OffsetD, layer.Y.OffsetD},
          // An axis that may not take the fast path gets a limit no product is below.
          fastLimit_{layer.X.FastRounding() ? Axis::FastLimit : 0.0, layer.Y.FastRounding() ? Axis::FastLimit : 0.0}
    {
    }

    TPoint operator()(double X, double Y) const
    {
        TPoint p;
        if (!(fastLimit_[0] != 0 && Axis::FastRounded(factor_[0] * X, offset_[0], p.X)))
            p.X = RoundPixel(layer_->X.Pixel(X));
        if (!(fastLimit_[1] != 0 && Axis::FastRounded(factor_[1] * Y, offset_[1], p.Y)))
            p.Y = RoundPixel(layer_->Y.Pixel(Y));
        return p;
    }

    // Both axes at once, as Axis::FastRounded takes each (a dense curve maps
    // a point per item): the pixel clamped to -limit .. limit, less `origin`.
    // False, and `p` left as it was, where either axis needs operator().
    bool FastClampedLess(double X, double Y, double limit, TPoint origin, TPoint& p) const
    {
        using Mask = int64_t __attribute__((vector_size(16)));
        using Ints = int32_t __attribute__((vector_size(8)));
        constexpr Mask magnitude = {INT64_MAX, INT64_MAX};
        constexpr Pair shift = {6755399441055744.0, 6755399441055744.0};
        constexpr Pair nearHalf = {0.5 - 1e-6, 0.5 - 1e-6};
        auto abs = [&](Pair v) { return Pair(Mask(v) & magnitude); };
        const Pair product = Pair{X, Y} * factor_;
        const Pair exact = product + offset_;
        const Pair nearest = (exact + shift) - shift;
        const Mask fast = (abs(product) < fastLimit_) & (abs(exact - nearest) < nearHalf);
        if (!(fast[0] & fast[1]))
            return false;
        const Pair low = {-limit, -limit}, high = {limit, limit};
        Pair clamped = nearest < low ? low : nearest;
        clamped = clamped > high ? high : clamped;
        const Ints pixel = __builtin_convertvector(clamped - Pair{double(origin.X), double(origin.Y)}, Ints);
        p = {pixel[0], pixel[1]};
        return true;
    }

private:
    using Pair = double __attribute__((vector_size(16)));

    const Layer* layer_;
    Pair factor_, offset_, fastLimit_;
};

inline TLayerTransforms::TMapping TLayerTransforms::Mapping(int layer) const
{
    return TMapping(layers_[IndexOf(layer)]);
}
