#pragma once

#include "charting/scalemath.h"
#include "charting/scaleticks.h"
#include "platform/graphicstypes.h"

#include <functional>

class TCanvas;

// Everything the drawing of a laid-out scale needs besides the canvas.
struct TScaleDrawing {
    TScaleGeometry Geometry;
    TScaleMapping Mapping;
    bool Logarithmic = false;
    double RangeLow = 0, RangeHigh = 100;
    // Shift along the axis when drawing into another control's image.
    int OffsetX = 0, OffsetY = 0;
    QString Caption;
    int CaptionPosX = 4, CaptionPosY = 4;
    TAlignment CaptionAlignment = taCenter;
    DIdivaUnitAnchor CaptionAnchor = uaSclTopLft;
    // Called after each tick with its value and the pixel of its base-line end.
    std::function<void(TCanvas& canvas, double value, int x, int y)> TickDrawn;
};

// Draws the ticks, labels (or the message) and the caption of a scale whose base
// line lies at `base` (a y for horizontal scales, an x for vertical ones), with
// the canvas's current pen, brush and font.
void DrawScale(TCanvas& canvas, const TScaleLayout& layout, const TScaleDrawing& drawing, int base);
