#pragma once

#include "platform/graphicstypes.h"

#include <algorithm>

// Pixels of chart items and areas are clamped to +-30000 before they reach the
// drawing primitives.
constexpr int ChartPixelLimit = 30000;

inline TPoint Clamped(TPoint p)
{
    return {std::clamp(p.X, -ChartPixelLimit, ChartPixelLimit), std::clamp(p.Y, -ChartPixelLimit, ChartPixelLimit)};
}
