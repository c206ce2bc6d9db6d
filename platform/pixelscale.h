#pragma once

#include "platform/graphicstypes.h"

#include <cmath>

// How many device pixels a control draws for each pixel of its layout: the
// device pixel ratio of its screen, or the scale asked of a picture. Layout
// positions and lengths stay in the classic pixels; a control converts them
// here, once, when it draws. At 1 every conversion is the identity, so the
// pictures at 100 % are those of the layout, pixel for pixel.
class TPixelScale {
public:
    static constexpr double MinRatio = 0.25, MaxRatio = 8;

    TPixelScale() = default;
    // A ratio that is not a number, or not above 0, counts as 1; others are
    // kept within MinRatio .. MaxRatio.
    explicit TPixelScale(double ratio)
    {
        if (!(ratio > 0))
            ratio = 1;
        ratio_ = ratio < MinRatio ? MinRatio : ratio > MaxRatio ? MaxRatio : ratio;
        one_ = ratio_ == 1;
        dot_ = one_ ? 1 : Round(ratio_);
    }

    double Ratio() const { return ratio_; }
    bool IsOne() const { return one_; }

    // A position or a length of the layout in device pixels: s times it,
    // halves rounded up, so that the blocks of successive pixels alternate
    // evenly at fractional ratios. Pixel p of the layout begins at Px(p).
    int Px(int value) const { return one_ ? value : Round(ratio_ * value); }
    TPoint Px(TPoint point) const { return {Px(point.X), Px(point.Y)}; }
    TRect Px(const TRect& rect) const { return {Px(rect.Left), Px(rect.Top), Px(rect.Right), Px(rect.Bottom)}; }

    // The square that stands for one pixel of the layout: the width of the
    // 1-pixel pen, never below one device pixel.
    int Dot() const { return dot_; }
    // A line `width` pixels wide of the layout: s times as wide, rounded, at least 1.
    int LineWidth(int width) const { return width <= 1 ? dot_ : one_ ? width : AtLeastOne(Round(ratio_ * width)); }
    // A font `height` pixels high is set s times as high.
    int FontHeight(int height) const { return one_ ? height : AtLeastOne(Round(ratio_ * height)); }

    bool operator==(const TPixelScale& other) const { return ratio_ == other.ratio_; }

private:
    // Clamped to the int range, so that no layout value can overflow.
    static int Round(double value)
    {
        const double rounded = std::floor(value + 0.5);
        return rounded <= -2147483648.0 ? -2147483647 - 1 : rounded >= 2147483647.0 ? 2147483647 : int(rounded);
    }
    static int AtLeastOne(int value) { return value < 1 ? 1 : value; }

    double ratio_ = 1;
    bool one_ = true;
    int dot_ = 1;
};
