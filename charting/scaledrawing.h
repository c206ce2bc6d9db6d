#pragma once

#include "charting/axisstyle.h"
#include "charting/scalemath.h"
#include "charting/scaleticks.h"
#include "platform/graphicstypes.h"

#include <functional>

class TCanvas;

// Where and how a laid-out scale is drawn, besides its style. Geometry, mapping
// and offsets are in the canvas's device pixels (DeviceGeometry); the lengths
// of ticks and the distances of labels are the classic ones, converted with the
// canvas's scale.
struct TScaleDrawing {
    TScaleGeometry Geometry;
    TScaleMapping Mapping;
    // Shift along the axis when drawing into another control's image.
    int OffsetX = 0, OffsetY = 0;
    // For the owner's tick event: value and base-line pixel of each tick drawn.
    std::function<void(TCanvas& canvas, double value, int x, int y)> TickDrawn;
};

// Draws the ticks, labels (or the message) and the caption of a scale whose base
// line lies at `base` (a y for horizontal scales, an x for vertical ones), with
// the canvas's current pen, brush and font.
void DrawScale(TCanvas& canvas, const TAxisStyle& style, const TScaleLayout& layout, const TScaleDrawing& drawing,
               int base);
