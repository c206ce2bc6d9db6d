#pragma once

#include "platform/graphicstypes.h"

#include <algorithm>

// Far-off world values become pixels just beyond any screen, so the drawing
// code never meets coordinates it could overflow on.
constexpr int ChartPixelLimit = 30000;

inline TPoint Clamped(TPoint p)
{
    return {std::clamp(p.X, -ChartPixelLimit, ChartPixelLimit), std::clamp(p.Y, -ChartPixelLimit, ChartPixelLimit)};
}
