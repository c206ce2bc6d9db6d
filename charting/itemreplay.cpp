#include "charting/itemreplay.h"

#include "charting/pixelclamp.h"
#include "charting/polylinebuffer.h"
#include "platform/canvas.h"

#include <algorithm>

bool TItemReplay::Shown(const TGraphItem& item) const
{
    if (ClassVisible && !(*ClassVisible)[item.ItemClass])
        return false;
    if (!LayerVisible)
        return true;
    return (*LayerVisible)[size_t(TLayerTransforms::ClampedLayer(item.Layer) - 1)];
}

TPoint TItemReplay::ToCanvas(int layer, double x, double y) const
{
    const TPoint p = Clamped(transforms_.WorldToPixel(layer, x, y));
    return {p.X - origin_.X, p.Y - origin_.Y};
}

void TItemReplay::Replay(TCanvas& canvas, const TDisplayList& items) const
{
    TColor currentColor = StartColor;
    TPenStyle currentStyle = psSolid;
    int currentWidth = StartWidth;
    canvas.Pen() = TPen{StartColor, currentWidth, psSolid, pmCopy};
    canvas.Brush() = TBrush{StartColor, bsSolid};
    TPoint position{0, 0};
    canvas.MoveTo(0, 0);
    TPolylineBuffer polyline(canvas);
    polyline.OnPolyline = OnPolylineDrawn;
    auto usePen = [&](TColor color, TPenStyle style) {
        currentColor = canvas.Pen().Color = color;
        currentStyle = canvas.Pen().Style = style;
    };

    for (const TGraphItem& item : items) {
        if (!Shown(item))
            continue;
        if (item.LineWidth != currentWidth) {
            position = polyline.Flush(position);
            currentWidth = canvas.Pen().Width = item.LineWidth;
        }
        switch (item.ItemKind) {
        case TGraphItem::MoveTo:
            position = polyline.Flush(position);
            position = ToCanvas(item.Layer, item.X1, item.Y1);
            canvas.MoveTo(position.X, position.Y);
            break;
        case TGraphItem::DrawTo: {
            const TPoint p = ToCanvas(item.Layer, item.X1, item.Y1);
            if (item.Color != currentColor || item.PenStyle != currentStyle) {
                position = polyline.Flush(position);
                usePen(item.Color, item.PenStyle);
            }
            polyline.Add(p, position);
            position = p;
            break;
        }
        case TGraphItem::Line: {
            position = polyline.Flush(position);
            usePen(item.Color, item.PenStyle);
            const TPoint from = ToCanvas(item.Layer, item.X1, item.Y1), to = ToCanvas(item.Layer, item.X2, item.Y2);
            if (from == to) {
                canvas.SetDot(from.X, from.Y, item.Color);
            } else {
                canvas.MoveTo(from.X, from.Y);
                canvas.LineTo(to.X, to.Y);
            }
            break;
        }
        case TGraphItem::Rectangle:
        case TGraphItem::Ellipse: {
            position = polyline.Flush(position);
            usePen(item.Color, item.PenStyle);
            canvas.Brush() = TBrush{item.FillColor, item.NoFill ? bsClear : bsSolid};
            const bool ellipse = item.ItemKind == TGraphItem::Ellipse;
            const TPoint a = ellipse ? ToCanvas(item.Layer, item.X1 - item.X2, item.Y1 + item.Y2)
                                     : ToCanvas(item.Layer, item.X1, item.Y1);
            const TPoint b = ellipse ? ToCanvas(item.Layer, item.X1 + item.X2, item.Y1 - item.Y2)
                                     : ToCanvas(item.Layer, item.X2, item.Y2);
            if (a == b) {
                canvas.SetDot(a.X, a.Y, item.Color);
                break;
            }
            // Both corner pixels are covered: the larger x and y become exclusive
            // ends, a pixel of the layout (the canvas's dot) further on.
            const int dot = canvas.Scale().Dot();
            const int left = std::min(a.X, b.X), right = std::max(a.X, b.X) + dot;
            const int top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y) + dot;
            if (ellipse)
                canvas.Ellipse(left, top, right, bottom);
            else
                canvas.Rectangle(left, top, right, bottom);
            break;
        }
        }
    }
    polyline.Flush(position);
    canvas.Pen().Width = 1;
}
